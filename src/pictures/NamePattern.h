#pragma once

#include <QByteArray>
#include <QString>

// A file-name pattern with "*" and "?" as the file search reads it: letters match
// without regard to case, and a pattern "*.abc" with a three-letter extension also
// matches a name whose extension is longer and begins with "abc" (the search also
// sees each long name's short 8.3 alias, so "*.tif" finds "scan.tiff").
class NamePattern
{
public:
    explicit NamePattern(const QString& pattern);

    // name: the entry's name as the file system stores it (bytes, usually UTF-8).
    bool matches(const char* name, qsizetype length) const;
    bool matches(const QString& name) const;

private:
    bool matchesShortAlias(const QString& name) const;

    QString m_folded; // the pattern, case-folded
    QByteArray m_asciiLower; // the same for a pure ASCII pattern without "?"
    QByteArray m_suffix; // "*.jpg" -> ".jpg": the common case, tested without decoding
    bool m_ascii = false;
    bool m_suffixOnly = false;
    QString m_shortExtension; // "jpg" for "*.jpg"; empty when the alias rule does not apply
};
