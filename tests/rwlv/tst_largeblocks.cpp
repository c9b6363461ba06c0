#include <QFile>
#include <QTest>
#include <cstdint>
#include <new>
#include <optional>

namespace {

// The mapping of this process that holds address, as /proc/self/smaps describes it.
struct Mapping {
    std::uintptr_t start = 0;
    QByteArray name;  // "[heap]" for the heap, empty for an anonymous mapping
    QByteArray flags; // the VmFlags line: "hg" means huge pages were advised
};

std::optional<Mapping> mappingOf(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<Mapping> found;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && fields[0].contains('-') && !line.endsWith(':')) {
            const QList<QByteArray> range = fields[0].split('-');
            bool okStart = false, okEnd = false;
            const auto start = std::uintptr_t(range.value(0).toULongLong(&okStart, 16));
            const auto end = std::uintptr_t(range.value(1).toULongLong(&okEnd, 16));
            if (okStart && okEnd && range.size() == 2) {
                if (found)
                    return found; // its lines are over
                if (at >= start && at < end)
                    found = Mapping{start, fields.value(5), {}};
                continue;
            }
        }
        if (found && line.startsWith("VmFlags:"))
            found->flags = line.mid(8).simplified();
    }
    return found;
}

bool hugePagesAdvised(const Mapping& mapping) {
    return mapping.flags.split(' ').contains("hg");
}

class TestLargeBlocks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A large block is a mapping of its own, untouched, with huge pages advised for the whole
    // huge pages inside it; also after a bigger block was freed, which would otherwise raise the
    // allocator's threshold above it and take the block from the heap.
    void largeBlocksAreFreshMappingsWithHugePages_data() {
        QTest::addColumn<std::size_t>("freedFirst");
        QTest::addColumn<std::size_t>("size");
        constexpr std::size_t mib = std::size_t(1) << 20;
        QTest::newRow("first") << std::size_t(0) << 12 * mib;
        QTest::newRow("after a bigger one was freed") << 30 * mib << 9 * mib;
        QTest::newRow("the smallest large block") << 30 * mib << 8 * mib;
    }

    void largeBlocksAreFreshMappingsWithHugePages() {
        QFETCH(std::size_t, freedFirst);
        QFETCH(std::size_t, size);
        if (freedFirst > 0) {
            auto* bigger = static_cast<char*>(::operator new(freedFirst));
            bigger[0] = 1; // touched, so that freeing it counts as using it
            ::operator delete(bigger);
        }
        void* block = ::operator new(size);
        const auto at = reinterpret_cast<std::uintptr_t>(block);
        const std::optional<Mapping> own = mappingOf(block);
        QVERIFY(own);
        QVERIFY2(own->name != "[heap]", "the block came from the heap");
        QVERIFY2(at - own->start < 4096, "the block is not at the start of its mapping");
        constexpr std::uintptr_t huge = std::uintptr_t(2) << 20;
        const std::uintptr_t firstHuge = (at + huge - 1) & ~(huge - 1);
        const std::optional<Mapping> inner = mappingOf(reinterpret_cast<void*>(firstHuge));
        QVERIFY(inner);
        QVERIFY2(hugePagesAdvised(*inner), inner->flags.constData());
        ::operator delete(block);
    }

    // A small block is the standard allocator's, as it always was.
    void smallBlocksAreNotAdvised() {
        void* block = ::operator new(64 * 1024);
        const std::optional<Mapping> mapping = mappingOf(block);
        QVERIFY(mapping);
        QVERIFY(!hugePagesAdvised(*mapping));
        ::operator delete(block);
    }
};

} // namespace

QTEST_GUILESS_MAIN(TestLargeBlocks)

#include "tst_largeblocks.moc"
