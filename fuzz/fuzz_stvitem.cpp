// "STVITEM.TXT", the stratum names the editor offers: one quoted name per
// line, at most 20 kept. The editor promotes the name it uses and writes the
// list back.
#include "support.h"

#include "record/stratum.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzWriteInput(QStringLiteral("STVITEM.TXT"), data, size);
    QStringList names = ReadStratumNames(path);
    FUZZ_CHECK(names.size() <= StratumNameLimit);
    for (const QString &n : names)
        FUZZ_CHECK(!n.isEmpty());
    if (!names.isEmpty()) {
        // The list's own entry, not a copy: the promotion must not read the
        // name after removing it.
        PromoteStratumName(names, names.last());
        FUZZ_CHECK(names.size() <= StratumNameLimit);
    }
    PromoteStratumName(names, QStringLiteral("新しい地層"));
    FUZZ_CHECK(names.size() <= StratumNameLimit);
    return 0;
}
