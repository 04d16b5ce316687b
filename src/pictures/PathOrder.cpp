#include "pictures/PathOrder.h"

#include <QHash>
#include <QMutex>

#include <algorithm>
#include <vector>

namespace {

int sign(int v)
{
    return (v > 0) - (v < 0);
}

// The collator's order of the ASCII characters it does not ignore, checked on every
// pair of them: two-letter contractions (as "ch" in Czech) or anything else that makes
// the collation of ASCII more than character by character turns the table off.
PathOrder::Ranks ranksOf(const QCollator& collator)
{
    PathOrder::Ranks ranks {};
    std::vector<char16_t> chars;
    for (char16_t c : { u'\t', u'\n', u'\r' })
        chars.push_back(c);
    for (char16_t c = 0x20; c < 0x7f; ++c)
        chars.push_back(c);
    const auto text
        = [](std::initializer_list<char16_t> cs) { return QString::fromUtf16(cs.begin(), cs.size()); };
    std::erase_if(chars, [&](char16_t c) { return collator.compare(text({ c }), QString()) == 0; });
    std::stable_sort(chars.begin(), chars.end(),
        [&](char16_t a, char16_t b) { return collator.compare(text({ a }), text({ b })) < 0; });
    unsigned char rank = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (i == 0 || collator.compare(text({ chars[i - 1] }), text({ chars[i] })) != 0)
            ++rank;
        ranks[chars[i]] = rank;
    }

    std::vector<std::pair<char16_t, char16_t>> pairs;
    for (char16_t a : chars)
        for (char16_t b : chars)
            pairs.emplace_back(a, b);
    const auto tableOrder
        = [&](const std::pair<char16_t, char16_t>& x, const std::pair<char16_t, char16_t>& y) {
              return ranks[x.first] != ranks[y.first] ? ranks[x.first] < ranks[y.first]
                                                      : ranks[x.second] < ranks[y.second];
          };
    std::stable_sort(pairs.begin(), pairs.end(), tableOrder);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto [a, b] = pairs[i];
        const QString two = text({ a, b });
        bool agrees = collator.compare(text({ a }), two) < 0; // a prefix first
        if (agrees && i > 0) {
            const auto [pa, pb] = pairs[i - 1];
            const int table = tableOrder(pairs[i - 1], pairs[i]) ? -1 : 0;
            agrees = sign(collator.compare(text({ pa, pb }), two)) == table;
        }
        if (!agrees)
            return {};
    }
    return ranks;
}

std::shared_ptr<const PathOrder::Ranks> ranksFor(const QLocale& locale, const QCollator& collator)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const PathOrder::Ranks>> known;
    const QMutexLocker lock(&mutex);
    auto& ranks = known[locale.name()];
    if (!ranks)
        ranks = std::make_shared<const PathOrder::Ranks>(ranksOf(collator));
    return ranks;
}

} // namespace

QCollator PathOrder::collatorFor(const QLocale& locale)
{
    // the C locale compares code points and ignores the case setting; fall back to the
    // neutral order of English so that case is still ignored
    QCollator collator(locale.language() == QLocale::C ? QLocale(QLocale::English) : locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    collator.setIgnorePunctuation(false);
    return collator;
}

PathOrder::PathOrder(const QLocale& locale)
    : m_locale(locale)
    , m_collator(collatorFor(locale))
{ }

PathOrder::PathOrder(const PathOrder& other)
    : m_locale(other.m_locale)
    , m_collator(collatorFor(other.m_locale))
    , m_ranks(other.m_ranks)
{ }

int PathOrder::compare(const QString& a, const QString& b) const
{
    const char16_t* pa = reinterpret_cast<const char16_t*>(a.constData());
    const char16_t* pb = reinterpret_cast<const char16_t*>(b.constData());
    const qsizetype na = a.size();
    const qsizetype nb = b.size();
    const qsizetype shorter = std::min(na, nb);
    qsizetype i = 0;
    while (i < shorter && pa[i] == pb[i])
        ++i;
    if (i == na && i == nb)
        return 0;
    if (!m_ranks)
        m_ranks = ranksFor(m_locale, m_collator);
    const Ranks& ranks = *m_ranks;
    const auto rank = [&](char16_t c) { return c < 0x80 ? ranks[c] : 0; };
    // The shared part weighs the same on both sides; past it, plain ASCII on both sides
    // is decided character by character. Anything else the collator decides, and an
    // ASCII neighbour keeps a non-ASCII character from combining across the border.
    if (i > 0 && pa[i - 1] >= 0x80)
        return m_collator.compare(a, b);
    for (qsizetype k = i;; ++k) {
        const bool endA = k == na;
        const bool endB = k == nb;
        if (endA && endB)
            return 0;
        const int ra = endA ? 0 : rank(pa[k]);
        const int rb = endB ? 0 : rank(pb[k]);
        if ((!endA && ra == 0) || (!endB && rb == 0))
            return m_collator.compare(a, b);
        if (ra == rb)
            continue;
        // decided here, unless a mark that follows could change what the character weighs
        if ((k + 1 < na && pa[k + 1] >= 0x80) || (k + 1 < nb && pb[k + 1] >= 0x80))
            return m_collator.compare(a, b);
        return ra < rb ? -1 : 1;
    }
}
