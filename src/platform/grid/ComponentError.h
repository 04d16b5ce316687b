#pragma once

#include <stdexcept>
#include <string>

// A call on one of the tool's stand-in components (grid, viewer pane, office) that failed.
// Callers catch it where their procedure says what happens after a failure.
class ComponentError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
