/*
 * Keeps the fields in a flat list where names stay unique, because set searches for a pair before
 * it appends one.
 */
#include "online/FormFields.h"

void FormFields::set(const std::string& name, std::string value) {
    for (auto& [n, v] : pairs_) {
        if (n == name) {
            v = std::move(value);
            return;
        }
    }
    pairs_.emplace_back(name, std::move(value));
}

// Points into the stored pair, so a later set can change the value behind it.
const std::string* FormFields::find(const std::string& name) const {
    for (const auto& [n, v] : pairs_)
        if (n == name) return &v;
    return nullptr;
}

std::string FormFields::get(const std::string& name) const {
    const std::string* v = find(name);
    return v ? *v : std::string();
}
