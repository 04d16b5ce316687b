#pragma once

#include <QCollator>
#include <QLocale>
#include <QString>
#include <array>
#include <memory>

// The order of the picture list: the locale's collation without regard to case, a path
// before every path it is a prefix of. Most pairs of paths differ in plain ASCII right
// after the part they share; those are compared through a table of the collator's own
// order of the ASCII characters, and only the rest through the collator itself, so a
// million paths sort without a collation key each. Not to be shared between threads:
// each takes a copy.
class PathOrder
{
public:
    explicit PathOrder(const QLocale& locale);
    PathOrder(const PathOrder& other);
    PathOrder& operator=(const PathOrder&) = delete;

    // < 0, 0 or > 0, as QCollator::compare() of the collator() gives.
    int compare(const QString& a, const QString& b) const;
    bool operator()(const QString& a, const QString& b) const { return compare(a, b) < 0; }

    // The collation itself: without regard to case, numbers as text.
    static QCollator collatorFor(const QLocale& locale);

    // Rank of each ASCII character in the collator's order; 0 where the table cannot
    // stand in for the collator (a character it ignores, or a locale whose collation of
    // ASCII is not the plain order of its characters).
    using Ranks = std::array<unsigned char, 128>;

private:
    QLocale m_locale;
    QCollator m_collator;
    // worked out at the first comparison: a list that is never sorted costs nothing
    mutable std::shared_ptr<const Ranks> m_ranks;
};
