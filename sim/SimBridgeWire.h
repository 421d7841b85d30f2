// The simulator's bridge on the wire: the socket address, the framing of requests and answers
// (a 32-bit length, then the bytes) and the little readers and writers of their fields.  Shared
// by SimBridgeServer and SimBridgeClient, which are the only users.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace sim {

// The environment variable that names the bridge's address for the programs the simulating
// program starts.
inline constexpr char kBridgeVariable[] = "ORVEK_SIM_BRIDGE";

namespace bridge {

enum Op : std::uint8_t { kEnumerate = 1, kOpen = 2, kWrite = 3, kRead = 4, kClose = 5, kProduct = 6 };

// Requests and answers larger than this are refused (a report is 65 bytes, a list a few kB).
inline constexpr std::uint32_t kLargestMessage = 1u << 20;

bool SendMessage(int fd, const std::string& payload);
bool ReceiveMessage(int fd, std::string& payload);
// "@name" is a name in the abstract namespace.
bool MakeAddress(const std::string& address, sockaddr_un& out, socklen_t& length);

class Writer {
 public:
  template <typename T>
  Writer& Put(T value) {
    m_out.append(reinterpret_cast<const char*>(&value), sizeof value);
    return *this;
  }
  Writer& PutBytes(const std::string& bytes) {
    Put(static_cast<std::uint32_t>(bytes.size()));
    m_out += bytes;
    return *this;
  }
  const std::string& Text() const { return m_out; }

 private:
  std::string m_out;
};

class Reader {
 public:
  explicit Reader(const std::string& in) : m_in(in) {}
  template <typename T>
  bool Get(T& value) {
    if (m_in.size() - m_at < sizeof value) return false;
    std::memcpy(&value, m_in.data() + m_at, sizeof value);
    m_at += sizeof value;
    return true;
  }
  bool GetBytes(std::string& bytes) {
    std::uint32_t length = 0;
    if (!Get(length) || m_in.size() - m_at < length) return false;
    bytes.assign(m_in, m_at, length);
    m_at += length;
    return true;
  }

 private:
  const std::string& m_in;
  std::size_t m_at = 0;
};

}  // namespace bridge
}  // namespace sim
