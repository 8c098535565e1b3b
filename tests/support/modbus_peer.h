#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A Modbus device for the simulator's tests and benchmarks: holding and input registers, coils
// and discrete inputs in memory, answering Modbus RTU on a pseudo-terminal or Modbus TCP on
// 127.0.0.1 from a thread of its own. It misbehaves on command: one late answer, one answer of
// noise, exceptions for a register range, silence until restarted.
namespace atelion::test {

class ModbusPeer
{
public:
    enum class Transport { Rtu, Tcp };

    explicit ModbusPeer(Transport transport, int unit = 1);
    ~ModbusPeer();
    ModbusPeer(const ModbusPeer &) = delete;
    ModbusPeer &operator=(const ModbusPeer &) = delete;

    Transport transport() const { return m_transport; }
    // RTU: the device path to open. TCP: the port on 127.0.0.1.
    const std::string &path() const { return m_path; }
    int port() const { return m_port; }

    void setRegister(int address, std::uint16_t value);
    std::uint16_t holdingRegister(int address) const;
    void setInputRegister(int address, std::uint16_t value);
    void setCoil(int address, bool value);
    bool coil(int address) const;

    // Every answer comes `delay` late from now on (zero: on time again).
    void answerLate(std::chrono::milliseconds delay);
    // Only the next answer comes `delay` late.
    void answerLateOnce(std::chrono::milliseconds delay);
    // The next answer is noise.
    void answerNoiseOnce();
    // Requests touching holding registers first..first+count-1 get exception `code`.
    void refuseRegisters(int first, int count, int code);
    // Silent (TCP: connections closed, none accepted) until restarted.
    void stop();
    void restart();
    // Requests answered so far.
    int answered() const { return m_answered; }

private:
    struct Client;
    void run();
    void serveRtu(std::vector<std::uint8_t> &buffer);
    void serveTcp(int fd, std::vector<std::uint8_t> &buffer);
    std::vector<std::uint8_t> answer(const std::vector<std::uint8_t> &pdu);
    void send(int fd, const std::vector<std::uint8_t> &frame);
    void listen();
    void closeAll();
    void awaitTwoLoops();

    const Transport m_transport;
    const int m_unit;
    std::string m_path;
    int m_port = 0;
    int m_master = -1;
    int m_slave = -1;
    int m_listener = -1;
    std::vector<int> m_clients;
    std::vector<std::vector<std::uint8_t>> m_clientBuffers;

    mutable std::mutex m_mutex;
    std::vector<std::uint16_t> m_holding, m_input;
    std::vector<bool> m_coils, m_discrete;
    std::chrono::milliseconds m_late{0};
    std::chrono::milliseconds m_lateOnce{0};
    bool m_noiseOnce = false;
    int m_refuseFirst = 0, m_refuseCount = 0, m_refuseCode = 0;
    bool m_stopped = false;
    bool m_listening = false;

    std::atomic<int> m_answered = 0;
    std::atomic<int> m_loops = 0;
    std::atomic<bool> m_end = false;
    std::thread m_thread;
};

} // namespace atelion::test
