#pragma once

#include "platform/pane/PictureDecoder.h"

#include <QString>

// The pane tests' files in tests/data/viewer, and a request that fits one into a pane.
inline QString data(const char* name)
{
    return QStringLiteral(TEST_DATA_DIR "/viewer/") + QLatin1String(name);
}

inline PictureRequest fit(const QString& path, int page = 0)
{
    return { path, page, { PictureSizing::Mode::Fit, QSize(400, 300), 1.0 } };
}
