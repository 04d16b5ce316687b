#pragma once

#include <QProxyStyle>

// The application's style with its standard icons read when first drawn instead of when
// asked for. Qt reads a style's icon files through its image reader, which loads every image
// plugin it has (the PDF one with its library among them) just to read one small PNG; the
// menu bar asks for its overflow arrow when it is made, long before anything shows it.
class DeferredIconStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // Wraps the given style, or the application's default when there is none; takes it over.
    explicit DeferredIconStyle(QStyle* base = nullptr);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr) const override;
};
