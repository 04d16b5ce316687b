#pragma once

#include <functional>

class Form1;

// A terminate, hang-up or interrupt signal and the desktop's logout close the window only
// through the closing question, as its close box does. A second signal while the question
// is open ends the program.
void wireCloseRequests(Form1& form);

// The desktop's request to commit data before its session ends. With leave to ask, the
// closing question: Yes ends the program, No cancels the logout. Without leave nothing can
// be asked and the desktop goes on.
void logoutRequested(Form1& form, bool mayAsk, const std::function<void()>& cancelLogout);
