#include "platform/desktop/DeferredIconStyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace {
// Stands for an icon that is made the first time anything needs its pictures.
class DeferredIconEngine : public QIconEngine
{
public:
    struct Source
    {
        std::function<QIcon()> make;
        std::optional<QIcon> icon;
    };

    explicit DeferredIconEngine(std::shared_ptr<Source> source)
        : m_source(std::move(source))
    { }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(m_source); }

private:
    const QIcon& icon() const
    {
        if (!m_source->icon)
            m_source->icon = m_source->make();
        return *m_source->icon;
    }

    std::shared_ptr<Source> m_source; // copies of the icon share one reading
};
} // namespace

DeferredIconStyle::DeferredIconStyle(QStyle* base)
    : QProxyStyle(base)
{ }

QIcon DeferredIconStyle::standardIcon(
    StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    // the icon files differ only by the option's direction, which a plain copy keeps; the
    // widget may be gone when the icon is drawn, and then the style answers without it
    std::optional<QStyleOption> asked;
    if (option)
        asked = *option;
    auto source = std::make_shared<DeferredIconEngine::Source>();
    source->make
        = [style = QPointer<QStyle>(baseStyle()), icon, asked, widget = QPointer<const QWidget>(widget)] {
              return style ? style->standardIcon(icon, asked ? &*asked : nullptr, widget) : QIcon();
          };
    return QIcon(new DeferredIconEngine(source));
}
