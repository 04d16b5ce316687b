#pragma once

#include "pictures/PathOrder.h"

#include <QAbstractListModel>
#include <QLocale>
#include <QStringList>
#include <functional>
#include <vector>

// The picture list behind List1: full paths in alphabetical order of the whole text,
// compared without regard to case in the user's locale, so a path stands before every
// path it is a prefix of. Duplicates are kept; an added entry goes after the entries
// that compare equal to it.
class PictureList : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit PictureList(QObject* parent = nullptr);
    PictureList(const QLocale& locale, QObject* parent = nullptr);
    ~PictureList() override;

    int count() const { return int(m_entries.size()); }
    QString entry(int index) const;
    // The same without a copy; index must lie in 0 .. count() - 1.
    const QString& at(int index) const { return m_entries[std::size_t(index)]; }
    QStringList entries() const;
    // The first entry equal to the text (exact, case-sensitive), or -1.
    int firstIndexOf(const QString& text) const;

    void add(const QString& path);
    // Many at once: sorted by themselves, then merged in.
    void add(const QStringList& paths);
    void clear();
    // Removes the entries the predicate picks; returns how many went.
    int removeIf(const std::function<bool(const QString&)>& doomed);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    // The paths in list order, equal ones in the order given.
    std::vector<QString> sorted(const QStringList& paths) const;

    PathOrder m_order;
    // Only the paths: each shares its text with the cell it is copied into.
    std::vector<QString> m_entries;
};
