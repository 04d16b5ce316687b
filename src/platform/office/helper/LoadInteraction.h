#pragma once

#include <com/sun/star/task/XInteractionHandler.hpp>
#include <cppuhelper/implbase1.hxx>

#include <atomic>

// Stands in for the operator while the office loads a workbook: every question the office
// would ask (repair this file? go on despite a warning?) is answered no. A question about
// a broken package is remembered, so that the file is told as damaged.
class LoadInteraction : public cppu::WeakImplHelper1<css::task::XInteractionHandler>
{
public:
    void SAL_CALL handle(const css::uno::Reference<css::task::XInteractionRequest>& request) override;
    bool packageBroken() const { return m_broken; }

private:
    std::atomic<bool> m_broken { false };
};
