#pragma once

// Pieces the picture benchmarks share: a scanner's noise over a drawn page, and the figures.
#include "figures.h"

#include <QImage>
#include <QRandomGenerator>
#include <algorithm>
#include <vector>

// Every pixel moved by up to ±12 in each channel, as a real scan is never flat; this is what
// makes the JPEG and TIFF files as large and as slow to decode as an operator's scans.
inline void addScannerNoise(QImage& page, QRandomGenerator& random)
{
    for (int y = 0; y < page.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(page.scanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            const int n = int(random.bounded(25)) - 12;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                std::clamp(qBlue(c) + n, 0, 255));
        }
    }
}
