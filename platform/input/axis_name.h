// An input axis name looked up once: game code that reads the same axes every
// frame keeps an AxisName ("Horizontal", "Mouse X2") and reads through it,
// and each input system finds the name's table entries the first time it is
// asked, instead of on every read. Names are interned for the whole program,
// so one AxisName serves every input system.
#pragma once

#include <string>
#include <string_view>

namespace vk {

class AxisName {
public:
    explicit AxisName(std::string_view name);

    // Dense from 0, the same for equal names.
    int index() const { return index_; }
    const std::string& name() const { return *name_; }

private:
    int index_;
    const std::string* name_;  // the interned copy, which lives as long as the program
};

}  // namespace vk
