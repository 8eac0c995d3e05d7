#pragma once

#include <string_view>

namespace furnace {

// What the window needs from the desktop beyond drawing: the one modal box
// and closing, which ends the program.
class Host {
public:
    virtual ~Host() = default;
    // Shows a modal box with one OK button and returns when it is closed.
    virtual void messageBox(std::string_view text, std::string_view title) = 0;
    virtual void closeWindow() = 0;
};

}  // namespace furnace
