// lossy-link: a slow, lossy network link made of one netfilter queue. Every
// packet iptables sends to the queue is held for a delay with jitter and then
// let through, or dropped outright for a share of them, so that TCP's own
// timers and retransmissions meet the link as they would meet a poor Wi-Fi
// link. Packets of one direction of one connection keep their order: jitter
// delays them, it does not reorder them.
//
//   lossy-link [--queue N] [--delay MS] [--jitter MS] [--loss PERCENT] [--seed N]
//
// Defaults: queue 0, 150 ms +- 50 ms (uniform), 5 % loss, a random seed. It
// prints "ready" on stdout once the queue is bound, and what it did when
// SIGTERM or SIGINT ends it. Needs CAP_NET_ADMIN (root).
// The C library's network headers first: the kernel's, which the netfilter
// ones bring in, then leave out what the C library has defined already.
#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>

#include <libnetfilter_queue/libnetfilter_queue.h>
#include <linux/netfilter.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <queue>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    unsigned queue = 0;
    double delayMs = 150;
    double jitterMs = 50;
    double lossPercent = 5;
    std::uint64_t seed = std::random_device{}();
};

struct Held {
    Clock::time_point due;
    std::uint64_t order;  // arrival order breaks ties, so equal due times keep it
    std::uint32_t id;
    bool operator>(const Held& other) const { return std::tie(due, order) > std::tie(other.due, other.order); }
};

// One direction of one connection: addresses and ports as they stand in the
// packet (IPv4; anything else shares key 0).
using FlowKey = std::uint64_t;

FlowKey flowOf(const unsigned char* packet, int length) {
    if (length < 20 || (packet[0] >> 4) != 4) return 0;
    const int headerLength = (packet[0] & 0x0f) * 4;
    std::uint64_t key = 0;
    std::memcpy(&key, packet + 12, 8);  // source and destination address
    if (length >= headerLength + 4) {
        std::uint32_t ports = 0;
        std::memcpy(&ports, packet + headerLength, 4);
        key = key * 1000003u ^ ports;
    }
    return key;
}

struct Link {
    Options options;
    std::mt19937_64 random;
    std::uniform_real_distribution<double> delayUs;
    std::bernoulli_distribution lose;
    nfq_q_handle* queue = nullptr;
    std::priority_queue<Held, std::vector<Held>, std::greater<Held>> held;
    std::map<FlowKey, Clock::time_point> lastDue;  // per flow, for the order
    std::uint64_t arrived = 0, dropped = 0, passed = 0, lostToKernel = 0;
    double delaySumMs = 0;

    explicit Link(const Options& o)
        : options(o), random(o.seed),
          delayUs(1000 * (o.delayMs - o.jitterMs), 1000 * (o.delayMs + o.jitterMs)),
          lose(o.lossPercent / 100) {}

    void take(std::uint32_t id, const unsigned char* packet, int length) {
        ++arrived;
        if (lose(random)) {
            ++dropped;
            nfq_set_verdict(queue, id, NF_DROP, 0, nullptr);
            return;
        }
        const Clock::time_point now = Clock::now();
        Clock::time_point due = now + std::chrono::microseconds(static_cast<long long>(delayUs(random)));
        Clock::time_point& last = lastDue[flowOf(packet, length)];
        if (due < last) due = last;
        last = due;
        delaySumMs += std::chrono::duration<double, std::milli>(due - now).count();
        held.push({due, arrived, id});
        // Flows whose last packet has gone need no entry any more.
        if (lastDue.size() > 4096) {
            for (auto flow = lastDue.begin(); flow != lastDue.end();)
                flow = flow->second < now ? lastDue.erase(flow) : std::next(flow);
        }
    }

    // Lets every packet through whose time has come.
    void release(Clock::time_point now) {
        while (!held.empty() && held.top().due <= now) {
            nfq_set_verdict(queue, held.top().id, NF_ACCEPT, 0, nullptr);
            held.pop();
            ++passed;
        }
    }
};

int onPacket(nfq_q_handle*, nfgenmsg*, nfq_data* data, void* context) {
    auto* link = static_cast<Link*>(context);
    const nfqnl_msg_packet_hdr* header = nfq_get_msg_packet_hdr(data);
    if (header == nullptr) return 0;
    unsigned char* packet = nullptr;
    const int length = nfq_get_payload(data, &packet);
    link->take(ntohl(header->packet_id), packet, length < 0 ? 0 : length);
    return 0;
}

volatile sig_atomic_t g_stop = 0;

[[noreturn]] void usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [--queue N] [--delay MS] [--jitter MS] [--loss PERCENT] [--seed N]\n"
                 "  defaults: queue 0, delay 150 ms, jitter 50 ms (uniform, +-), loss 5 %%, a random seed\n",
                 program);
    std::exit(2);
}

double number(const char* program, const char* text, double low, double high) {
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text, &end);
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high) usage(program);
    return value;
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) usage(argv[0]);
        const char* value = argv[++i];
        if (name == "--queue") {
            o.queue = static_cast<unsigned>(number(argv[0], value, 0, 65535));
        } else if (name == "--delay") {
            o.delayMs = number(argv[0], value, 0, 60000);
        } else if (name == "--jitter") {
            o.jitterMs = number(argv[0], value, 0, 60000);
        } else if (name == "--loss") {
            o.lossPercent = number(argv[0], value, 0, 100);
        } else if (name == "--seed") {
            char* end = nullptr;
            o.seed = std::strtoull(value, &end, 10);
            if (end == value || *end != '\0') usage(argv[0]);
        } else {
            usage(argv[0]);
        }
    }
    if (o.jitterMs > o.delayMs) {
        std::fprintf(stderr, "%s: the jitter cannot be larger than the delay\n", argv[0]);
        std::exit(2);
    }
    return o;
}

int fail(const char* what) {
    std::fprintf(stderr, "lossy-link: %s: %s\n", what, std::strerror(errno));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Link link(parse(argc, argv));
    const Options& o = link.options;

    nfq_handle* handle = nfq_open();
    if (handle == nullptr) return fail("cannot open the netfilter queue interface");
    link.queue = nfq_create_queue(handle, static_cast<std::uint16_t>(o.queue), onPacket, &link);
    if (link.queue == nullptr) {
        std::fprintf(stderr, "lossy-link: cannot bind queue %u (another program holds it, or no permission)\n",
                     o.queue);
        nfq_close(handle);
        return 1;
    }
    // The headers are enough to tell the flows apart; the packet itself stays
    // in the kernel until its verdict.
    if (nfq_set_mode(link.queue, NFQNL_COPY_PACKET, 64) < 0) return fail("cannot set the copy mode");
    // Held packets wait in the kernel: room for several seconds of traffic,
    // and a socket buffer large enough that none is lost on the way here.
    nfq_set_queue_maxlen(link.queue, 65536);
    nfnl_rcvbufsiz(nfq_nfnlh(handle), 8 << 20);
    const int fd = nfq_fd(handle);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);

    // The signals that end the program only arrive while it waits, so that
    // none is missed between checking the flag and waiting.
    sigset_t ending, waiting;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    sigprocmask(SIG_BLOCK, &ending, &waiting);
    struct sigaction action {};
    action.sa_handler = [](int) { g_stop = 1; };
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    std::printf("ready: queue %u, delay %g ms +- %g ms, loss %g %%, seed %llu\n", o.queue, o.delayMs, o.jitterMs,
                o.lossPercent, static_cast<unsigned long long>(o.seed));
    std::fflush(stdout);

    std::vector<char> buffer(1 << 16);
    while (!g_stop) {
        timespec wait{};
        timespec* timeout = nullptr;  // nothing held: wait for a packet
        if (!link.held.empty()) {
            const auto left = link.held.top().due - Clock::now();
            const long long ns = std::max<long long>(0, std::chrono::nanoseconds(left).count());
            wait.tv_sec = static_cast<time_t>(ns / 1000000000);
            wait.tv_nsec = static_cast<long>(ns % 1000000000);
            timeout = &wait;
        }
        pollfd socket{fd, POLLIN, 0};
        const int ready = ppoll(&socket, 1, timeout, &waiting);
        if (ready < 0 && errno != EINTR) return fail("waiting failed");
        if (ready > 0) {
            for (;;) {
                const ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
                if (n >= 0) {
                    nfq_handle_packet(handle, buffer.data(), static_cast<int>(n));
                } else if (errno == ENOBUFS) {
                    // The kernel could not hand some packets over and
                    // dropped them: more loss than asked for, so it is told.
                    ++link.lostToKernel;
                } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                    break;
                } else {
                    return fail("reading the queue failed");
                }
            }
        }
        link.release(Clock::now());
    }

    std::printf("lossy-link: %llu packets, %llu dropped (%.1f %%), %llu passed, mean delay %.0f ms, "
                "%llu overruns, %zu still held\n",
                static_cast<unsigned long long>(link.arrived), static_cast<unsigned long long>(link.dropped),
                link.arrived ? 100.0 * link.dropped / link.arrived : 0.0,
                static_cast<unsigned long long>(link.passed),
                link.arrived > link.dropped ? link.delaySumMs / (link.arrived - link.dropped) : 0.0,
                static_cast<unsigned long long>(link.lostToKernel), link.held.size());
    nfq_destroy_queue(link.queue);
    nfq_close(handle);
    return 0;
}
