// Progression analytics (start, complete, fail with a text id). The desktop
// service appends one JSON line per event to analytics.jsonl in the data folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace vk {

enum class Progression { Start, Complete, Fail };

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void init() = 0;  // may throw; callers ignore failures
    virtual void progression(Progression status, const std::string& id) = 0;
};

class FileAnalyticsService : public AnalyticsService {
public:
    explicit FileAnalyticsService(std::filesystem::path file);
    void init() override;
    void progression(Progression status, const std::string& id) override;
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    bool ready_ = false;
};

AnalyticsService& analytics();
void setAnalytics(std::unique_ptr<AnalyticsService> service);

}  // namespace vk
