// Where the audio manager hands the daily reminder: a local notification
// service of the platform. The manager only needs these two calls; the
// platform's notification service (or a test double) is installed here.
// Without one, reminders are skipped with a debug line.
#pragma once

#include <ctime>
#include <memory>
#include <string>

class ReminderService {
public:
    virtual ~ReminderService() = default;
    virtual void schedule(const std::string& title, const std::string& text, std::time_t dueTime) = 0;
    virtual void cancelAll() = 0;
};

ReminderService* reminderService();
// Null removes the service.
void setReminderService(std::shared_ptr<ReminderService> service);
