/*
 * Routes close requests from outside the window through the same closing question as the close
 * box. A signal closes the window normally, or ends the program if the question is already open;
 * the desktop's commit-data request goes to logoutRequested.
 */
#include "app/CloseRequests.h"

#include "app/Form1.h"
#include "platform/desktop/CloseSignals.h"

#include <QGuiApplication>
#include <QSessionManager>

void wireCloseRequests(Form1& form)
{
    auto* fromOutside = new CloseSignals(&form);
    QObject::connect(fromOutside, &CloseSignals::received, &form, [&form](int) {
        if (form.closingQuestionOpen())
            form.endProgram();
        else
            form.close();
    });
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, &form, [&form](QSessionManager& manager) {
        const bool mayAsk = manager.allowsInteraction();
        logoutRequested(form, mayAsk, [&manager] { manager.cancel(); });
        // The session is released only when interaction was allowed, and only after the question
        // has been answered.
        if (mayAsk)
            manager.release();
    });
}

void logoutRequested(Form1& form, bool mayAsk, const std::function<void()>& cancelLogout)
{
    if (form.closingQuestionOpen()) {
        cancelLogout(); // the operator is being asked already
        return;
    }
    if (!mayAsk)
        return;
    if (form.askToClose())
        form.endProgram();
    else
        cancelLogout();
}
