/*
 * Checks PictureCache eviction and accounting. Each test sets its limits in multiples of costOf
 * for one 100 × 100 picture, fills the cache, and then checks by key lookups, count and bytes
 * which pictures remain.
 */
#include "platform/pane/PictureCache.h"

#include <QtTest>

namespace {
SharedPicture pictureOf(int width, int height)
{
    auto picture = std::make_shared<DecodedPicture>();
    picture->image = QImage(width, height, QImage::Format_RGB32); // 4 bytes a pixel
    return picture;
}
} // namespace

class PictureCacheTest : public QObject
{
    Q_OBJECT
private slots:
    void leastRecentlyUsedGoesFirst()
    {
        const qint64 one = PictureCache::costOf(*pictureOf(100, 100));
        // There is room for exactly three small pictures, so inserting d must evict one. The find
        // of a refreshed it, which leaves b as the oldest to go.
        PictureCache cache(3 * one, 3 * one);
        cache.insert("a", pictureOf(100, 100));
        cache.insert("b", pictureOf(100, 100));
        cache.insert("c", pictureOf(100, 100));
        QVERIFY(cache.find("a")); // a is now the most recent
        cache.insert("d", pictureOf(100, 100));
        QVERIFY(cache.find("a"));
        QVERIFY(!cache.find("b"));
        QVERIFY(cache.find("c"));
        QVERIFY(cache.find("d"));
        QCOMPARE(cache.bytes(), 3 * one);
    }

    void pictureOverTheCapIsNotKept()
    {
        const qint64 one = PictureCache::costOf(*pictureOf(100, 100));
        // The 300 × 100 picture has three times the small one's pixels. The test expects it to
        // exceed the second limit of two small costs, so it is never stored even though the first
        // limit has room.
        PictureCache cache(10 * one, 2 * one);
        cache.insert("small", pictureOf(100, 100));
        cache.insert("big", pictureOf(300, 100));
        QVERIFY(cache.find("small"));
        QVERIFY(!cache.find("big"));
        QCOMPARE(cache.count(), 1);
    }

    void replacingAKeyCountsOnce()
    {
        PictureCache cache;
        cache.insert("a", pictureOf(100, 100));
        // Re-inserting under the same key replaces the entry. The bytes afterwards equal the 50 ×
        // 50 cost alone, so the old picture's cost was taken off.
        cache.insert("a", pictureOf(50, 50));
        QCOMPARE(cache.count(), 1);
        QCOMPARE(cache.bytes(), PictureCache::costOf(*pictureOf(50, 50)));
        QCOMPARE(cache.find("a")->image.size(), QSize(50, 50));
    }
};

QTEST_GUILESS_MAIN(PictureCacheTest)
#include "picture_cache_test.moc"
