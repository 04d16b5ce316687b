/*
 * Matches entry names against one wildcard pattern, taking the cheapest route the pattern allows.
 * An ASCII pattern that is a single leading "*" and a suffix compares the tail bytes directly. Any
 * other ASCII pattern runs the byte matcher. Every remaining pattern decodes the name and matches
 * case-folded text. On each route the three-letter-extension alias is tried last, and on the ASCII
 * routes that is the only step that decodes the name.
 */
#include "pictures/NamePattern.h"

#include <QFile>

namespace {

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Classic wildcard match with backtracking over the last "*"; linear in practice.
template <typename Char, typename Same>
bool wildcardMatch(const Char* p, qsizetype pn, const Char* s, qsizetype sn, Same same)
{
    // star holds the pattern position of the last "*" seen, or -1; mark holds how far into the
    // name that star currently reaches.
    qsizetype pi = 0, si = 0, star = -1, mark = 0;
    while (si < sn) {
        if (pi < pn && p[pi] == Char('*')) {
            star = pi++;
            mark = si;
        } else if (pi < pn && (p[pi] == Char('?') || same(p[pi], s[si]))) {
            ++pi;
            ++si;
        } else if (star >= 0) {
            // On a mismatch after a "*", the star takes one more name character and matching
            // resumes just past it. With "*g" against "gg", the first g matches too early and
            // leaves a character over, so the star takes that g and the second one matches.
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "a*" matches "a".
    while (pi < pn && p[pi] == Char('*'))
        ++pi;
    return pi == pn;
}

bool isAsciiWithoutQuestionMark(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 0x7f || c == QLatin1Char('?'))
            return false;
    return true;
}

} // namespace

NamePattern::NamePattern(const QString& pattern)
    : m_folded(pattern.toCaseFolded())
{
    m_ascii = isAsciiWithoutQuestionMark(pattern);
    if (m_ascii) {
        // toLatin1 loses nothing here, because m_ascii has already ruled out characters above
        // 0x7f.
        m_asciiLower = pattern.toLatin1();
        for (char& c : m_asciiLower)
            c = lowerAscii(c);
        const QByteArray rest = m_asciiLower.mid(1);
        // The pattern has exactly one "*", and it comes first: "*.jpg" qualifies, while "x*.jpg"
        // and "*a*.jpg" do not. "?" was already excluded by m_ascii.
        m_suffixOnly = m_asciiLower.startsWith('*') && !rest.contains('*');
        if (m_suffixOnly)
            m_suffix = rest;
    }
    // "*.abc": only then can a longer extension's alias match
    if (m_folded.size() == 5 && m_folded.startsWith(QLatin1String("*."))) {
        const QString ext = m_folded.mid(2);
        if (!ext.contains(QLatin1Char('*')) && !ext.contains(QLatin1Char('?'))
            && !ext.contains(QLatin1Char('.')))
            m_shortExtension = ext;
    }
}

bool NamePattern::matches(const char* name, qsizetype length) const
{
    if (m_suffixOnly) {
        if (length >= m_suffix.size()) {
            const char* tail = name + length - m_suffix.size();
            bool same = true;
            // The name bytes are lowered to match the suffix, which is already lower case; a UTF-8
            // byte above 0x7f never equals an ASCII suffix byte.
            for (qsizetype i = 0; i < m_suffix.size() && same; ++i)
                same = lowerAscii(tail[i]) == m_suffix[i];
            if (same)
                return true;
        }
        if (m_shortExtension.isEmpty())
            return false;
        // the alias rule needs an extension longer than three letters
        const char* dot = static_cast<const char*>(memrchr(name, '.', size_t(length)));
        // Counts the characters after the last dot: "scan.tif" gives 3 and is left to the suffix
        // test, while "scan.tiff" gives 4 and goes on to the alias test.
        if (!dot || (name + length - dot - 1) <= 3)
            return false;
        return matchesShortAlias(QFile::decodeName(QByteArray(name, length)));
    }
    if (m_ascii) {
        // non-ASCII bytes never equal an ASCII pattern letter, so bytes suffice
        if (wildcardMatch(m_asciiLower.constData(), m_asciiLower.size(), name, length,
                [](char p, char s) { return p == lowerAscii(s); }))
            return true;
        return !m_shortExtension.isEmpty() && matchesShortAlias(QFile::decodeName(QByteArray(name, length)));
    }
    // A "?" stands for one character, which in UTF-8 can be several bytes, and a non-ASCII pattern
    // needs folding, so the name is decoded first.
    return matches(QFile::decodeName(QByteArray(name, length)));
}

bool NamePattern::matches(const QString& name) const
{
    const QString folded = name.toCaseFolded();
    if (wildcardMatch(m_folded.constData(), m_folded.size(), folded.constData(), folded.size(),
            [](QChar p, QChar s) { return p == s; }))
        return true;
    return matchesShortAlias(name);
}

bool NamePattern::matchesShortAlias(const QString& name) const
{
    if (m_shortExtension.isEmpty())
        return false;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || name.size() - dot - 1 <= 3)
        return false;
    // Only the first three letters of the longer extension count: with "*.tif", the name
    // "scan.TIFF" folds "TIF" to "tif" and matches.
    return name.mid(dot + 1, 3).toCaseFolded() == m_shortExtension;
}
