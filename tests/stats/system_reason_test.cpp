// The reasons a service engineer reads after "Дополнительная информация": Russian for what he
// meets on a line, in a network or on a disc, the system's own text for the rest.
#include "conversions/system_reason.h"

#include <gtest/gtest.h>
#include <netdb.h>

#include <cerrno>
#include <system_error>

namespace quorlex {
namespace {

TEST(SystemReason, ReasonsMetInTheFieldAreRussian) {
    const struct {
        int err;
        const char* reason;
    } cases[] = {
        {ENOENT, "нет такого файла или папки"},
        {ENODEV, "нет такого устройства"},
        {ENXIO, "нет такого устройства"},
        {ENOTDIR, "часть пути не является папкой"},
        {EISDIR, "это папка, а не файл"},
        {ENAMETOOLONG, "слишком длинное имя"},
        {EEXIST, "файл уже существует"},
        {EACCES, "нет прав доступа"},
        {EPERM, "нет прав доступа"},
        {EBUSY, "устройство занято"},
        {ECONNREFUSED, "в соединении отказано (по этому адресу и порту соединений не принимают)"},
        {ECONNRESET, "соединение разорвано другой стороной"},
        {ENETUNREACH, "нет маршрута до адреса"},
        {EHOSTUNREACH, "нет маршрута до адреса"},
        {ETIMEDOUT, "время ожидания истекло"},
        {EADDRINUSE, "адрес уже используется"},
        {ENOSPC, "нет места на диске"},
        {EFBIG, "превышен допустимый размер файла"},
        {EROFS, "диск доступен только для чтения"},
        {EIO, "ошибка ввода-вывода"},
    };
    for (const auto& c : cases) EXPECT_EQ(SystemReason(c.err), c.reason) << c.err;
}

TEST(SystemReason, OtherReasonsKeepTheSystemsText) {
    for (const int err : {EDOM, EILSEQ, ENOTSUP})
        EXPECT_EQ(SystemReason(err), std::generic_category().message(err)) << err;
}

// A COM port: the device, the program that holds it (what to do about rights is said by the
// line's own message, which names the port).
TEST(SystemReason, PortReasonsSayWhatToDo) {
    EXPECT_EQ(PortReason(ENOENT), "нет такого устройства");
    EXPECT_EQ(PortReason(ENXIO), "нет такого устройства");
    EXPECT_EQ(PortReason(EACCES), "нет прав доступа");
    EXPECT_EQ(PortReason(EBUSY), "порт занят другой программой");
    EXPECT_EQ(PortReason(EIO), SystemReason(EIO));
}

TEST(SystemReason, NameLookupReasons) {
    EXPECT_EQ(LookupReason(EAI_NONAME), "такое имя неизвестно");
    EXPECT_EQ(LookupReason(EAI_AGAIN), "сервер имён не отвечает");
    errno = ENETUNREACH;
    EXPECT_EQ(LookupReason(EAI_SYSTEM), "нет маршрута до адреса");
    EXPECT_EQ(LookupReason(EAI_FAMILY), ::gai_strerror(EAI_FAMILY));
}

}  // namespace
}  // namespace quorlex
