// The reader of the items a program receives on its command line: any text
// gives a value (or the default) without a crash.
#include <cstdint>
#include <string>

#include "platform/runtime/errors.h"
#include "startup/ModGlobal_startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        for (const char* name : {"@Server", "@DbName", "@Usuario", "@Caja", "@ParametroAdicional", "", "@"})
            ModGlobal::LeeItemComando(text, name, "1");
        // The text as the name sought, too.
        ModGlobal::LeeItemComando("@Server=S; @DbName=D; @Caja=2;", text);
    } catch (const vbrt::Error&) {
    }
    return 0;
}
