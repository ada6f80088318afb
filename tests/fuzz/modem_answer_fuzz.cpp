// A modem's answer of any content, read as the modem dialogue reads it.
#include <string>

#include "fuzz_target.h"
#include "link/modem_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorlex;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string upper = ToUpperAscii(text);
    const std::string answer = DropEcho(upper);
    fuzz::Require(answer.size() <= upper.size());
    for (const Awaited awaited : {Awaited::CommandAnswer, Awaited::CallOutcome}) {
        HasFinalResult(answer, awaited);
        IsFinalResult(TrimAnswer(answer), awaited);
    }
    ReadCallAnswer(answer);
    return 0;
}
