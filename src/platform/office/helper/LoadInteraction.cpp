/*
 * Answers each load-time question from the office with abort, or failing that with disapprove, and
 * notes whether any question concerned a broken package.
 */
#include "LoadInteraction.h"

#include <com/sun/star/document/BrokenPackageRequest.hpp>
#include <com/sun/star/task/XInteractionAbort.hpp>
#include <com/sun/star/task/XInteractionDisapprove.hpp>

using namespace css;

void LoadInteraction::handle(const uno::Reference<task::XInteractionRequest>& request)
{
    document::BrokenPackageRequest broken;
    // Noted before answering, so packageBroken() is already true once the refused load returns.
    if (request->getRequest() >>= broken)
        m_broken = true;
    // abort where the office offers it, else refuse; no answer at all also means no
    const uno::Sequence<uno::Reference<task::XInteractionContinuation>> options = request->getContinuations();
    for (const auto& option : options)
        if (uno::Reference<task::XInteractionAbort>(option, uno::UNO_QUERY).is()) {
            option->select();
            return;
        }
    // Reached only when no abort is offered; when neither option exists nothing is selected.
    for (const auto& option : options)
        if (uno::Reference<task::XInteractionDisapprove>(option, uno::UNO_QUERY).is()) {
            option->select();
            return;
        }
}
