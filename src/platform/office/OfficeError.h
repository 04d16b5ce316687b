#pragma once

#include "platform/grid/ComponentError.h"

// A failure of the spreadsheet application that the operator must be told as what it is,
// rather than as a file it could not open.
class OfficeError : public ComponentError
{
public:
    enum class Kind {
        Stopped, // the application ended, was killed, or stopped answering
        Damaged, // the workbook is damaged and would only open through a repair
    };
    OfficeError(Kind kind, const std::string& message)
        : ComponentError(message)
        , m_kind(kind)
    { }
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};
