/*
 * Runs the simulator on one thread that polls an eventfd, an optional TCP listener and every
 * endpoint, each endpoint being a pty master or an accepted socket. Start opens the eventfd, then
 * the pty and/or listener, and launches Run. Stop writes the eventfd so ppoll returns and the
 * thread can be joined. Each endpoint owns a FarEnd session built for the configured role.
 * Received bytes go to the session together with their arrival time, and bytes the session reports
 * as due are written out, with any unwritten rest kept in pending. The ppoll timeout is the
 * earliest NextWake of all sessions, so replies leave at their scheduled time.
 */
#include "simulator/simulator.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "conversions/system_reason.h"

#include "simulator/loopback_session.h"

namespace quorlex {

namespace {

// Must run right after the failing call, before anything else can overwrite errno.
std::string SystemError(const std::string& what) { return what + ": " + SystemReason(errno); }

// Turns an absolute wake time into a relative ppoll timeout, and wake must hold a value. A time
// already passed gives zero so ppoll returns at once; a wake 2.5 ms ahead gives {0, 2500000}.
timespec Until(std::optional<SimTime> wake) {
    const auto left = *wake - SimClock::now();
    if (left <= SimClock::duration::zero()) return {0, 0};
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    return {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

// Reads a socket together with the moment the kernel took the bytes in, so that the meter's
// latency runs from the request's arrival and not from when this thread got round to it.
ssize_t ReceiveStamped(int fd, std::uint8_t* buffer, std::size_t size, SimTime& at) {
    iovec io{buffer, size};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
    msghdr msg{};
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    const ssize_t n = ::recvmsg(fd, &msg, 0);
    // The kernel stamp is on the system clock while SimTime is steady, so the age is measured on
    // the system clock and taken off the steady "now" in at. A packet stamped 3 ms ago moves at 3
    // ms back. Ages of zero or below, or a second and over, such as after a clock step, leave at
    // unchanged.
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); n > 0 && c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS) continue;
        timespec stamp{};
        std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
        const auto arrived = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(stamp.tv_sec) + std::chrono::nanoseconds(stamp.tv_nsec)));
        const auto ago = std::chrono::system_clock::now() - arrived;
        if (ago > std::chrono::system_clock::duration::zero() && ago < std::chrono::seconds(1))
            at -= std::chrono::duration_cast<SimClock::duration>(ago);
    }
    return n;
}

}  // namespace

struct Simulator::Endpoint {
    int fd = -1;
    bool tcp = false;
    std::unique_ptr<FarEnd> session;
    std::vector<std::uint8_t> pending;  // due bytes the descriptor did not take yet
    // Set by Serve; Run erases closed endpoints after every pass, and the destructor then closes
    // fd.
    bool closed = false;

    Endpoint(int f, bool isTcp, std::unique_ptr<FarEnd> farEnd)
        : fd(f), tcp(isTcp), session(std::move(farEnd)) {}
    ~Endpoint() { ::close(fd); }
};

// Members initialise in declaration order with config_ first, so core_ and the others read the
// moved-into config_ and not the moved-from argument.
Simulator::Simulator(SimConfig config)
    : config_(std::move(config)),
      core_(config_.meters, config_.faults),
      adapter_(config_.adapter, config_.faults),
      gsm_(config_.gsmAnswers),
      swallow_(config_.swallow) {}

void Simulator::SetFaults(const FaultPlan& faults) {
    core_.SetFaults(faults);
    adapter_.SetFaults(faults);
}

// Meters, and any role not matched above, get a LineSession with all of the line options; the
// other roles take only speed and, where used, latency.
std::unique_ptr<FarEnd> Simulator::MakeFarEnd() {
    const LineOptions& line = config_.line;
    switch (config_.role) {
        case LineRole::Adapter:
            return std::make_unique<AdapterSession>(adapter_, line.baud, line.latencyMs);
        case LineRole::Gsm:
            return std::make_unique<GsmSession>(gsm_, line.modemOptions.echo, line.baud,
                                                line.latencyMs);
        case LineRole::Loopback:
            return std::make_unique<LoopbackSession>(swallow_, line.baud);
        case LineRole::Meters:
            break;
    }
    return std::make_unique<LineSession>(core_, line);
}

void Simulator::AddEndpoint(int fd, bool tcp) {
    endpoints_.push_back(std::make_unique<Endpoint>(fd, tcp, MakeFarEnd()));
}

// Stopping first means the thread no longer touches endpoints_ when they are destroyed, and their
// destructors close the pty master and client sockets.
Simulator::~Simulator() {
    Stop();
    endpoints_.clear();
    for (int fd : {wakeFd_, listenFd_, ptySlaveFd_})
        if (fd >= 0) ::close(fd);
}

bool Simulator::OpenPty(std::string& error) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master < 0) {
        error = SystemError("Невозможно открыть псевдотерминал");
        return false;
    }
    char name[PATH_MAX];
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
        ::ptsname_r(master, name, sizeof name) != 0) {
        error = SystemError("Невозможно открыть псевдотерминал");
        ::close(master);
        return false;
    }
    // ptyPath_ is set even when opening the slave fails below.
    ptyPath_ = name;
    // Without a slave held open the master reports a hang-up whenever no client has the port.
    ptySlaveFd_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (ptySlaveFd_ < 0) {
        error = SystemError(std::string("Невозможно открыть псевдотерминал ") + name);
        ::close(master);
        return false;
    }
    // Raw from the start: a line discipline that echoed would send requests back as replies.
    termios tio{};
    if (::tcgetattr(ptySlaveFd_, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(ptySlaveFd_, TCSANOW, &tio);
    }
    // The master is a non-TCP endpoint, so Serve never marks it closed on read errors.
    AddEndpoint(master, false);
    return true;
}

bool Simulator::OpenListener(std::string& error) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) {
        error = SystemError("Невозможно создать сокет");
        return false;
    }
    // SO_REUSEADDR lets a restart bind a port still held in TIME_WAIT.
    const int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    // Only called when tcpPort holds a value, as Start checks.
    sa.sin_port = htons(*config_.tcpPort);
    if (::inet_pton(AF_INET, config_.bindAddress.c_str(), &sa.sin_addr) != 1) {
        error = "Неверный адрес для TCP: " + config_.bindAddress;
        return false;
    }
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
        ::listen(listenFd_, 4) != 0) {
        error = SystemError("Невозможно слушать TCP-порт " + config_.bindAddress + ":" +
                            std::to_string(*config_.tcpPort));
        return false;
    }
    // With port 0 the kernel picks one, and getsockname reads the real number back for TcpPort().
    socklen_t len = sizeof sa;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&sa), &len);
    tcpPort_ = ntohs(sa.sin_port);
    return true;
}

bool Simulator::Start(std::string& error) {
    // wakeFd_ doubles as the started flag, so a second Start is refused.
    if (wakeFd_ >= 0) {
        error = "Имитатор уже запущен";
        return false;
    }
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0) {
        error = SystemError("Невозможно запустить имитатор (eventfd)");
        return false;
    }
    if (config_.pty && !OpenPty(error)) return false;
    if (config_.tcpPort && !OpenListener(error)) return false;
    // The thread starts only after the pty and listener exist, so its first poll already includes
    // them.
    thread_ = std::thread([this] { Run(); });
    return true;
}

void Simulator::Stop() {
    // Does nothing if never started or already joined.
    if (!thread_.joinable()) return;
    const std::uint64_t one = 1;
    // Adding 1 to the eventfd counter makes it readable, which Run treats as the order to return.
    [[maybe_unused]] const auto n = ::write(wakeFd_, &one, sizeof one);
    thread_.join();
}

void Simulator::Accept() {
    // The listener is non-blocking, so this drains every pending connection and stops when accept4
    // fails with an empty queue.
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        // TCP_NODELAY sends short replies without Nagle delay, and SO_TIMESTAMPNS turns on the
        // arrival stamps that ReceiveStamped reads.
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ::setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &one, sizeof one);
        AddEndpoint(fd, true);
        core_.NoteConnection();
    }
}

void Simulator::Serve(Endpoint& endpoint, bool readable) {
    std::uint8_t buffer[4096];
    // Reads until the descriptor would block so that every queued byte reaches the session before
    // due bytes are taken.
    while (readable) {
        SimTime at = SimClock::now();
        const ssize_t n = endpoint.tcp ? ReceiveStamped(endpoint.fd, buffer, sizeof buffer, at)
                                       : ::read(endpoint.fd, buffer, sizeof buffer);
        if (n > 0) {
            endpoint.session->Receive(at, buffer, static_cast<std::size_t>(n));
            continue;
        }
        // A TCP client that went away ends its line; a pty line stays for the next client.
        if (endpoint.tcp && (n == 0 || (errno != EAGAIN && errno != EINTR))) endpoint.closed = true;
        break;
    }
    // A session that dropped the line ends the endpoint, and the drop is counted in the stats.
    if (endpoint.session->Dropped()) {
        core_.NoteDrop();
        endpoint.closed = true;
    }
    if (endpoint.closed) return;
    endpoint.session->TakeDue(SimClock::now(), endpoint.pending);
    if (endpoint.pending.empty()) return;
    // MSG_NOSIGNAL keeps a peer that already closed from raising SIGPIPE; the error closes the
    // endpoint instead.
    const ssize_t n =
        endpoint.tcp
            ? ::send(endpoint.fd, endpoint.pending.data(), endpoint.pending.size(), MSG_NOSIGNAL)
            : ::write(endpoint.fd, endpoint.pending.data(), endpoint.pending.size());
    // Only the bytes taken are removed: with 10 pending and 6 sent, 4 stay and POLLOUT is asked
    // for on the next pass.
    if (n > 0)
        endpoint.pending.erase(endpoint.pending.begin(), endpoint.pending.begin() + n);
    else if (endpoint.tcp && errno != EAGAIN && errno != EINTR)
        endpoint.closed = true;
}

void Simulator::Run() {
    // Replies are paced to the microsecond; the default timer slack would blur that.
    ::prctl(PR_SET_TIMERSLACK, 1000UL);
    std::vector<pollfd> fds;
    for (;;) {
        fds.clear();
        fds.push_back({wakeFd_, POLLIN, 0});
        if (listenFd_ >= 0) fds.push_back({listenFd_, POLLIN, 0});
        // Index of the first endpoint's pollfd, which is 1 without a listener and 2 with one.
        const std::size_t first = fds.size();
        std::optional<SimTime> wake;
        for (const auto& endpoint : endpoints_) {
            // POLLOUT only while bytes wait, or a writable descriptor would wake ppoll without
            // end.
            const short events = endpoint->pending.empty() ? POLLIN : POLLIN | POLLOUT;
            fds.push_back({endpoint->fd, events, 0});
            if (const auto next = endpoint->session->NextWake())
                wake = wake ? std::min(*wake, *next) : *next;
        }
        timespec timeout{};
        // Without any wake time the timeout is null and ppoll blocks until a descriptor event.
        if (wake) timeout = Until(wake);
        if (::ppoll(fds.data(), fds.size(), wake ? &timeout : nullptr, nullptr) < 0 &&
            errno != EINTR)
            return;
        // Endpoints stay open here and are closed by the destructor.
        if (fds[0].revents) return;
        if (listenFd_ >= 0 && fds[1].revents) Accept();

        // Accept may append endpoints after fds was built, and the bound on fds keeps them out of
        // this pass. Every listed endpoint is served even without events, so bytes that fell due
        // by timer are sent. Hang-up and error count as readable so the read sees the 0 or the
        // error.
        for (std::size_t i = 0; i + first < fds.size() && i < endpoints_.size(); ++i)
            Serve(*endpoints_[i], fds[first + i].revents & (POLLIN | POLLHUP | POLLERR));
        // Erasing only after all serving keeps endpoint indexes aligned with fds during the pass.
        std::erase_if(endpoints_, [](const auto& e) { return e->closed; });
    }
}

}  // namespace quorlex
