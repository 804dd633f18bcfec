// The fields of one leaderboard request: (name, value) pairs kept in the order
// they were first set. Setting a name that exists replaces its value in place.
#pragma once

#include <string>

#include "platform/http/http_client.h"

class FormFields {
public:
    void set(const std::string& name, std::string value);
    bool has(const std::string& name) const { return find(name) != nullptr; }
    // The value of `name`, or null when the field is absent.
    const std::string* find(const std::string& name) const;
    // The value of `name`, or "" when the field is absent.
    std::string get(const std::string& name) const;
    size_t size() const { return pairs_.size(); }
    const vk::FormPairs& pairs() const { return pairs_; }

private:
    vk::FormPairs pairs_;
};
