/*
 * Holds the one installed reminder service for the whole program; the getter lends a plain pointer
 * without ownership, so it should be fetched anew rather than kept across a replacement.
 */
#include "audio/ReminderService.h"

namespace {

std::shared_ptr<ReminderService>& current() {
    static std::shared_ptr<ReminderService> s;
    return s;
}

}  // namespace

ReminderService* reminderService() { return current().get(); }

void setReminderService(std::shared_ptr<ReminderService> service) { current() = std::move(service); }
