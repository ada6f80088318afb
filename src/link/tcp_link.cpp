/*
 * Opens a TCP connection to a converter and fits the socket to FdLink. Connect checks the host
 * text with PlausibleHost, resolves it with getaddrinfo, then tries each address in turn with a
 * nonblocking connect that FinishConnect completes, polling in slices of kStopPollMs so both the
 * stop token and the time-out are seen. A bad or unknown host gives kLinkBadIPAddress; a failed
 * socket on the last address tried gives kLinkSocketInit or kLinkInvalidSocket; any other failure
 * gives kLinkConnect. Writes use send with MSG_NOSIGNAL, and FlushSystemQueues drains whatever the
 * socket has received.
 */
#include "link/tcp_link.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>

#include "conversions/system_reason.h"
#include "link/link_errors.h"
#include "link/link_timing.h"

namespace quorlex {

namespace {

LinkOpening Failed(std::int32_t code, std::string detail) {
    return {nullptr, code, std::move(detail)};
}

bool IsDigitOrDot(char c) { return (c >= '0' && c <= '9') || c == '.'; }

bool IsHostNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '.';
}

// Labels of 1 to 63 characters that neither begin nor end with a hyphen.
bool WellFormedName(const std::string& name) {
    // Longer than 253 characters, or any character other than letters, digits, hyphens and dots,
    // fails at once; an empty name passes this test but fails below with an empty label.
    if (name.size() > 253 || !std::all_of(name.begin(), name.end(), IsHostNameChar)) return false;
    std::size_t start = 0;
    for (;;) {
        // With no dot left, find gives npos and min turns it into the end, so the last label runs
        // to the end of the name.
        const std::size_t dot = std::min(name.find('.', start), name.size());
        const std::size_t length = dot - start;
        // "a..b" and "host." fail with an empty label, "-x.net" with a leading hyphen.
        if (length == 0 || length > 63 || name[start] == '-' || name[dot - 1] == '-') return false;
        if (dot == name.size()) return true;
        start = dot + 1;
    }
}

// 0 when connected, else the reason: ETIMEDOUT when the time-out ran out, ECANCELED when the
// stop came first. The stop is looked at between slices of the wait.
int FinishConnect(int fd, int timeoutS, const std::stop_token& stop) {
    // A time-out of 0 gives no wait: after the stop check the first slice finds no time left and
    // returns ETIMEDOUT.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutS);
    for (;;) {
        if (stop.stop_requested()) return ECANCELED;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return ETIMEDOUT;
        pollfd p{fd, POLLOUT, 0};
        // Each poll lasts at most 20 ms, so a 20 s time-out is about 1000 polls, each followed by
        // a stop check.
        const int r = ::poll(&p, 1, int(std::min<long long>(left.count(), kStopPollMs)));
        // An interrupted poll is repeated against the same deadline, so signals do not lengthen
        // the wait.
        if (r == 0 || (r < 0 && errno == EINTR)) continue;
        if (r < 0) return errno;
        int err = 0;
        socklen_t len = sizeof err;
        // A writable socket means the connect has ended, well or not; SO_ERROR holds 0 for
        // connected or the reason it failed.
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return errno;
        return err;
    }
}

struct AddressListDeleter {
    void operator()(addrinfo* list) const { ::freeaddrinfo(list); }
};
using AddressList = std::unique_ptr<addrinfo, AddressListDeleter>;

}  // namespace

bool PlausibleHost(const std::string& host) {
    in6_addr v6{};
    if (::inet_pton(AF_INET6, host.c_str(), &v6) == 1) return true;
    // Text of digits and dots alone is taken as IPv4 and never as a name: "1.2.3" fails inet_pton
    // and is refused, and so is 255.255.255.255.
    if (std::all_of(host.begin(), host.end(), IsDigitOrDot)) {
        in_addr v4{};
        return ::inet_pton(AF_INET, host.c_str(), &v4) == 1 && v4.s_addr != INADDR_BROADCAST;
    }
    return WellFormedName(host);
}

LinkOpening TcpLink::Connect(const std::string& host, std::uint16_t port, int timeoutS,
                             const std::stop_token& stop) {
    if (host.empty()) return Failed(kLinkBadIPAddress, "IP-адрес не задан");
    if (!PlausibleHost(host)) return Failed(kLinkBadIPAddress, "неверный IP-адрес " + host);

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // The port goes to getaddrinfo as a numeric service text.
    const int lookup = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (lookup != 0)
        return Failed(kLinkBadIPAddress, "адрес " + host + " не найден: " + LookupReason(lookup));
    // Owning the list frees it on every return below.
    const AddressList addresses(found);

    const std::string peer = host + ":" + std::to_string(port);
    int err = 0;
    std::int32_t code = kLinkConnect;
    // err and code keep the outcome of the last address tried.
    for (const addrinfo* a = addresses.get(); a; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            err = errno;
            code = err == EAFNOSUPPORT || err == EPROTONOSUPPORT ? kLinkSocketInit
                                                                 : kLinkInvalidSocket;
            continue;
        }
        // Each address gets the whole timeoutS, so with several addresses the connect can take
        // longer than timeoutS; an error other than EINPROGRESS fails this address at once.
        err = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0 ? 0
              : errno == EINPROGRESS                        ? FinishConnect(fd, timeoutS, stop)
                                                            : errno;
        if (err == 0) {
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            return {std::unique_ptr<Link>(new TcpLink(fd)), 0, {}};
        }
        ::close(fd);
        code = kLinkConnect;
        // A stop ends the whole connect; the remaining addresses are not tried.
        if (err == ECANCELED) return Failed(kLinkConnect, "соединение с " + peer + " прервано");
    }
    // Only when the last address failed in creating its socket.
    if (code != kLinkConnect) return Failed(code, "сокет не создан: " + SystemReason(err));
    // The engineer is told which limit ran out and where it is set.
    const std::string reason =
        err == ETIMEDOUT ? "нет ответа за " + std::to_string(timeoutS) +
                               " с (время ожидания соединения, \"Настройки\" → \"Соединение...\" → "
                               "\"TCP/IP\")"
                         : SystemReason(err);
    return Failed(kLinkConnect, "нет соединения с " + peer + ": " + reason);
}

ssize_t TcpLink::WriteSome(const std::uint8_t* data, std::size_t size) {
    // A connection the converter closed must fail the write, not kill the program.
    return ::send(fd(), data, size, MSG_NOSIGNAL);
}

// Late bytes of an earlier reply must not be taken for the next one.
void TcpLink::FlushSystemQueues() {
    std::uint8_t scratch[512];
    for (;;) {
        // Data is read on until the queue is empty; EAGAIN means it is empty, while 0 (the
        // converter closed) or another error marks the link broken.
        const ssize_t n = ::recv(fd(), scratch, sizeof scratch, MSG_DONTWAIT);
        if (n > 0 || (n < 0 && errno == EINTR)) continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) MarkBroken();
        return;
    }
}

}  // namespace quorlex
