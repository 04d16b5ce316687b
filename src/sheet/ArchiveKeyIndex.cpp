#include "sheet/ArchiveKeyIndex.h"

#include "sheet/ArchiveNumbers.h"

#include <limits>

QString ArchiveKeyIndex::itemRecord(const CellValue& volume, const CellValue& item)
{
    return QLatin1Char('/') + zeroFilled(volume, VolumeWidth) + zeroFilled(item, ItemWidth)
        + QLatin1Char('/');
}

QString ArchiveKeyIndex::volumeRecord(const CellValue& volume)
{
    return QStringLiteral("////") + zeroFilled(volume, VolumeWidth) + QLatin1Char('/');
}

void ArchiveKeyIndex::restart(int firstRow)
{
    m_text.clear();
    m_firstRow = firstRow;
}

int ArchiveKeyIndex::rowOf(QStringView key) const
{
    if (key.isEmpty())
        return 0;
    const qsizetype found = m_text.indexOf(key);
    if (found < 0)
        return 0;
    const qint64 row = qint64(m_firstRow) + (found + 1) / 10;
    // a row past any sheet is refused by the sheet itself when it is written
    return int(qMin<qint64>(row, std::numeric_limits<int>::max()));
}
