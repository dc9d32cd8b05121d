// flsim: simulated Ferrolink modules behind a pseudo-terminal (and, with further options,
// behind the other carriers), so that the program can be tried without hardware.
//
//   flsim --com 1 --module 3:FL-615:3.00 --module 7:FL-714:3.15 [--modbus-rtu]
//
// prints the line "export FL_COM1=/dev/pts/N" to run in the shell that starts the program,
// and serves the modules until Ctrl-C or SIGTERM.
#include "PtyCarrier.h"
#include "SimBus.h"
#include "SimModbusTcp.h"
#include "SimUdp.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <pthread.h>
#include <string>
#include <vector>

using namespace flsim;

namespace {

// One parsed --module argument; parseModule fills it and checks the address range and the type and
// version lengths.
struct ModuleArg {
    int address;
    std::string type, version;
};

// Each option's apply function fills this in command-line order, so a repeated option overwrites
// the earlier value, except --module, which appends to modules.
struct Config {
    int com = 1;
    bool serial = true;
    Framing framing = Framing::Linqo2;
    bool strictLine = false;
    bool verbose = false;
    int replyDelayMs = 0;
    int restartSilenceMs = 1000;
    int udpPort = -1;   // LAN converter over UDP on 127.0.0.1 (-1: none, 0: any free port)
    int tcpPort = -1;   // Modbus TCP converter / gateway on 127.0.0.1
    std::vector<ModuleArg> modules;
};

// Modules served when none is named: types and versions the program has panels for.
const std::vector<ModuleArg> kDefaultModules = {
    {1, "FL-415", "3.00"}, {3, "FL-615", "3.00"}, {7, "FL-714", "3.15"}, {12, "FL-7405A", "3.10"},
};

// Accepts only a whole base-10 number within [low, high]. For "3x", used is 1 rather than 2, so it
// is refused. stol throws on empty or non-numeric text and on overflow, and the catch turns that
// into false. out changes only on success.
bool toInt(const std::string& s, int low, int high, int& out)
{
    try {
        std::size_t used = 0;
        const long v = std::stol(s, &used, 10);
        if (used != s.size() || v < low || v > high)
            return false;
        out = static_cast<int>(v);
        return true;
    } catch (...) {
        return false;
    }
}

// ADDRESS[:TYPE[:VERSION]]
std::string parseModule(const std::string& text, ModuleArg& mod)
{
    // With no colon, first is npos, and substr(0, npos) takes the whole text as the address.
    const auto first = text.find(':');
    const std::string addr = text.substr(0, first);
    if (!toInt(addr, 0, 255, mod.address))
        return "address must be 0-255: " + addr;
    // Defaults are set before the early return, so "7" gives FL-615 3.00 and "7:FL-714" keeps
    // version 3.00.
    mod.type = "FL-615";
    mod.version = "3.00";
    if (first == std::string::npos)
        return {};
    const auto second = text.find(':', first + 1);
    // The length second - first - 1 leaves out both colons. For "3:FL-615:3.00", first is 1 and
    // second is 8, so 6 characters give "FL-615".
    mod.type = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (second != std::string::npos)
        mod.version = text.substr(second + 1);
    // "3:" or "3::1.0" leaves the type empty and is refused. mod.address is already set by then,
    // but the --module lambda pushes mod only when the error text is empty.
    if (mod.type.empty() || mod.type.size() > 8)
        return "type must have 1-8 characters: " + mod.type;
    if (mod.version.empty() || mod.version.size() > 4)
        return "version must have 1-4 characters: " + mod.version;
    return {};
}

// One row per option: name, argument (empty for a switch), help, and what it does (returns
// an error text, empty on success). Carriers added later bring their rows here.
struct Option {
    const char* name;
    const char* argument;
    const char* help;
    std::function<std::string(Config&, const std::string&)> apply;
};

// The table is built once, on the first call, as a function-local static. Its order is the order
// of the usage text, and main matches arguments against it by exact name.
const std::vector<Option>& options()
{
    static const std::vector<Option> table = {
        {"--com", "N", "COM port number the program will use (default 1)",
         [](Config& c, const std::string& v) { return toInt(v, 1, 255, c.com) ? "" : "COM port must be 1-255"; }},
        {"--module", "ADDR[:TYPE[:VERSION]]",
         "a module, e.g. 3:FL-615:3.00 (repeatable; type padded to 8 characters, default FL-615 3.00)",
         [](Config& c, const std::string& v) {
             ModuleArg mod;
             std::string error = parseModule(v, mod);
             if (error.empty())
                 c.modules.push_back(mod);
             return error;
         }},
        {"--modbus-rtu", "", "Modbus RTU framing (function 0x45) on the serial line instead of Linqo-2",
         [](Config& c, const std::string&) { c.framing = Framing::ModbusRtu; return std::string(); }},
        {"--strict-line", "",
         "modules answer only at their own baud rate and protocol (as set in their parameters 62 and 59)",
         [](Config& c, const std::string&) { c.strictLine = true; return std::string(); }},
        {"--reply-delay", "MS", "every module waits this long before it answers (default 0)",
         [](Config& c, const std::string& v) { return toInt(v, 0, 60000, c.replyDelayMs) ? "" : "delay must be 0-60000"; }},
        {"--restart-silence", "MS", "a restarted module stays silent this long (default 1000)",
         [](Config& c, const std::string& v) {
             return toInt(v, 0, 60000, c.restartSilenceMs) ? "" : "silence must be 0-60000";
         }},
        {"--udp", "PORT", "the FL-2090 LAN converter (UDP) on 127.0.0.1 at this port (0: any free port)",
         [](Config& c, const std::string& v) { return toInt(v, 0, 65535, c.udpPort) ? "" : "port must be 0-65535"; }},
        {"--modbus-tcp", "PORT", "the Modbus TCP converter / gateway on 127.0.0.1 at this port (0: any free port)",
         [](Config& c, const std::string& v) { return toInt(v, 0, 65535, c.tcpPort) ? "" : "port must be 0-65535"; }},
        {"--no-serial", "", "no pseudo-terminal (when only other carriers are wanted)",
         [](Config& c, const std::string&) { c.serial = false; return std::string(); }},
        {"--verbose", "", "print every request heard",
         [](Config& c, const std::string&) { c.verbose = true; return std::string(); }},
    };
    return table;
}

void usage(std::FILE* to)
{
    std::fprintf(to, "usage: flsim [options]\nSimulated Ferrolink modules for trying Q_fl without hardware.\n\n");
    for (const Option& o : options()) {
        // The left column gets " ARG" only for options that take an argument, for example "--com
        // N" but just "--verbose".
        std::string left = std::string(o.name) + (*o.argument ? std::string(" ") + o.argument : "");
        std::fprintf(to, "  %-30s %s\n", left.c_str(), o.help);
    }
    std::fprintf(to, "  %-30s %s\n", "--help", "this text");
    std::fprintf(to, "\nWithout --module: 1:FL-415:3.00, 3:FL-615:3.00, 7:FL-714:3.15 and 12:FL-7405A:3.10.\n");
}

} // namespace

int main(int argc, char** argv)
{
    Config config;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        }
        std::string value;
        // Supports the "--name=value" form by splitting at the first '='. Without '=', the value
        // comes from the next argument.
        const auto eq = arg.find('=');
        if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        const Option* found = nullptr;
        for (const Option& o : options())
            if (arg == o.name)
                found = &o;
        if (!found) {
            std::fprintf(stderr, "flsim: unknown option %s\n\n", arg.c_str());
            usage(stderr);
            return 2;
        }
        // The next argv entry is taken only when the option needs an argument and none came after
        // '='. "--com=" passes an empty value, which toInt refuses, so the program exits with 2.
        if (*found->argument && eq == std::string::npos) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "flsim: %s needs %s\n", found->name, found->argument);
                return 2;
            }
            value = argv[++i];
        }
        // Every argument error exits with status 2; failures to start a carrier later exit with 1.
        const std::string error = found->apply(config, value);
        if (!error.empty()) {
            std::fprintf(stderr, "flsim: %s: %s\n", found->name, error.c_str());
            return 2;
        }
    }
    // The default set is used only when no --module was given at all. Naming even one module
    // replaces all four defaults.
    if (config.modules.empty())
        config.modules = kDefaultModules;
    // Compares each module with every earlier one and stops at the first clash. This happens
    // before signals are blocked or any carrier starts, so nothing needs undoing.
    for (std::size_t i = 0; i < config.modules.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (config.modules[i].address == config.modules[j].address) {
                std::fprintf(stderr, "flsim: two modules at address %d\n", config.modules[i].address);
                return 2;
            }

    // Signals are taken by sigwait below; block them before any thread starts.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // SIGHUP is blocked and waited for as well, so closing the terminal also ends the simulation
    // through the same path as Ctrl-C.
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    Bus bus;
    for (const ModuleArg& mod : config.modules) {
        Module& m = bus.add(static_cast<std::uint8_t>(mod.address), mod.type, mod.version);
        m.setReplyDelayMs(config.replyDelayMs);
        m.setRestartSilenceMs(config.restartSilenceMs);
        // With Modbus RTU framing, every module gets parameter values for the protocol and parity
        // before its parameters are applied.
        if (config.framing == Framing::ModbusRtu) {
            m.setParameter(kParamProtocol, 1);
            m.setParameter(kParamParity, 0);
            m.applyParameters();
        }
    }
    if (config.verbose) {
        // The observer prints each request with whether it was answered. Flushing makes each line
        // appear at once even when stdout is a pipe or file, where C streams are fully buffered.
        bus.setObserver([](const Bus::LogEntry& e) {
            std::printf("%s %s\n", e.request.toString().c_str(), e.answered ? "-> answered" : "-> no reply");
            std::fflush(stdout);
        });
    }

    std::printf("flsim: %zu module(s):\n", config.modules.size());
    // The listing is taken from the bus after all modules were added, not from config.modules.
    for (Module* m : bus.modules())
        std::printf("  address %3u: \"%s\" v.%s\n", m->address(), m->type().c_str(), m->version().c_str());

    // Carriers: each keeps serving until it is destroyed at the end of main.
    std::unique_ptr<PtyCarrier> pty;
    if (config.serial) {
        PtyCarrier::Options o;
        o.framing = config.framing;
        o.strictLine = config.strictLine;
        pty = std::make_unique<PtyCarrier>(bus, o);
        // A pseudo-terminal that cannot be opened ends the program with 1. Nothing is printed to
        // stdout about it.
        if (!pty->isOpen()) {
            std::fprintf(stderr, "flsim: cannot open a pseudo-terminal: %s\n", pty->errorString().c_str());
            return 1;
        }
        std::printf("Serial line (%s) on %s. In the shell that starts the program run:\n",
                    config.framing == Framing::ModbusRtu ? "Modbus RTU" : "Linqo-2", pty->slavePath().c_str());
        // The printed slave path goes into FL_COM followed by the --com number, for example
        // FL_COM1 with the default.
        std::printf("export FL_COM%d=%s\n", config.com, pty->slavePath().c_str());
    }
    std::unique_ptr<UdpConverter> udp;
    if (config.udpPort >= 0) {
        // With port 0 the system chooses a free port, so the message prints udp->port() rather
        // than the configured value.
        udp = std::make_unique<UdpConverter>(busResponder(bus));
        if (!udp->start(static_cast<std::uint16_t>(config.udpPort))) {
            std::fprintf(stderr, "flsim: cannot bind UDP port %d on 127.0.0.1\n", config.udpPort);
            return 1;
        }
        std::printf("LAN converter (UDP) on 127.0.0.1 port %u\n", udp->port());
    }
    std::unique_ptr<ModbusTcpGateway> tcp;
    if (config.tcpPort >= 0) {
        // The gateway gets its own responder built from the same bus, so all carriers serve the
        // same module set.
        tcp = std::make_unique<ModbusTcpGateway>(busResponder(bus));
        if (!tcp->start(static_cast<std::uint16_t>(config.tcpPort))) {
            std::fprintf(stderr, "flsim: cannot listen on TCP port %d on 127.0.0.1\n", config.tcpPort);
            return 1;
        }
        std::printf("Modbus TCP gateway on 127.0.0.1 port %u\n", tcp->port());
    }
    std::printf("Ctrl-C ends the simulation.\n");
    std::fflush(stdout);

    int signal = 0;
    // Main waits here until SIGINT, SIGTERM or SIGHUP arrives. On return, locals are destroyed in
    // reverse order: tcp, udp and pty stop before the bus they serve is destroyed.
    sigwait(&signals, &signal);
    std::printf("flsim: stopped\n");
    return 0;
}
