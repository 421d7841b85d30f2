// The update server's transfers on libcurl: one easy handle per transfer, the common request
// options in one place, the body into memory (texts) or into a file beside the target that is
// renamed onto it only when complete (downloads).
#include "platform/os/HttpClient.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>

#include "platform/os/TextConvert.h"
#include "platform/os/Trace.h"

namespace plat {
namespace {

constexpr long kConnectTimeoutSeconds = 15;
// A server that sends nothing for this long has stalled: the transfer ends instead of holding
// the worker.
constexpr long kStallSeconds = 30;
// Redirects followed before libcurl gives up, which turns a redirect loop into a failure.
constexpr long kMostRedirects = 5;
constexpr long kStatusOk = 200;

// curl_global_init runs once for the whole process, on whichever thread asks first; if it fails,
// every later transfer gets no handle and reports kHttpNoClient.
bool ClientReady() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ready;
}

// One easy handle with the request every transfer makes.
class Transfer {
 public:
  // Without a ready library or an easy handle, m_handle stays null and no option is set; callers
  // check Handle before any use.
  explicit Transfer(const std::string& url) : m_handle(ClientReady() ? curl_easy_init() : nullptr) {
    if (m_handle == nullptr) return;
    m_headers = curl_slist_append(m_headers, "Accept: */*");
    m_headers = curl_slist_append(m_headers, "Cache-Control: no-cache");
    m_headers = curl_slist_append(m_headers, "Pragma: no-cache");
    curl_easy_setopt(m_handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(m_handle, CURLOPT_HTTPHEADER, m_headers);
    curl_easy_setopt(m_handle, CURLOPT_USERAGENT, kHttpUserAgent);
    // Both the first request and every redirect target are limited to http and https.
    curl_easy_setopt(m_handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(m_handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(m_handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(m_handle, CURLOPT_MAXREDIRS, kMostRedirects);
    curl_easy_setopt(m_handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    // Together with the next line: fewer than 1 byte per second for kStallSeconds ends the
    // transfer.
    curl_easy_setopt(m_handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_handle, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    // NOSIGNAL keeps libcurl from using signals for its timeouts, which matters because transfers
    // run on worker threads.
    curl_easy_setopt(m_handle, CURLOPT_NOSIGNAL, 1L);
    // An empty string asks for every content encoding libcurl supports, and the body is decoded
    // before the write callbacks see it.
    curl_easy_setopt(m_handle, CURLOPT_ACCEPT_ENCODING, "");
  }
  ~Transfer() {
    if (m_handle != nullptr) curl_easy_cleanup(m_handle);
    curl_slist_free_all(m_headers);
  }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  CURL* Handle() const { return m_handle; }

  // Watches keepGoing while the transfer waits for data.
  void StopWhenCleared(const std::atomic<bool>* keepGoing) {
    if (keepGoing == nullptr) return;
    // libcurl calls the progress callback only with NOPROGRESS off, and a nonzero return from it
    // aborts the transfer; the const_cast only fits the void* slot, and the callback just loads
    // the flag.
    curl_easy_setopt(m_handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_handle, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(keepGoing));
    curl_easy_setopt(m_handle, CURLOPT_XFERINFOFUNCTION,
                     +[](void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
                       return static_cast<std::atomic<bool>*>(data)->load() ? 0 : 1;
                     });
  }

  long Status() const {
    long status = 0;
    curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &status);
    return status;
  }
  // The length the server announced, or -1.
  curl_off_t AnnouncedLength() const {
    curl_off_t length = -1;
    curl_easy_getinfo(m_handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return length;
  }

 private:
  CURL* m_handle;
  curl_slist* m_headers = nullptr;
};

int ResultOf(CURLcode code, const std::atomic<bool>* keepGoing, const char* url) {
  if (code == CURLE_OK) return kHttpDone;
  // A failure while keepGoing is cleared counts as stopped whatever its cause, for example the
  // write error that WriteFile provokes by returning 0.
  if (keepGoing != nullptr && !keepGoing->load()) return kHttpStopped;
  ORVEK_TRACE("transfer of %s failed: %s", url, curl_easy_strerror(code));
  return kHttpFailed;
}

// ---- texts ----

struct TextSink {
  std::string* body;
  std::size_t most;
  bool tooLong = false;
};

std::size_t WriteText(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<TextSink*>(user);
  const std::size_t bytes = size * count;
  // Returning fewer bytes than offered makes libcurl end with a write error. Example: with most
  // 4096 and 4000 bytes held, a 200-byte piece fails the fetch instead of being cut.
  if (sink->body->size() + bytes > sink->most) {
    sink->tooLong = true;
    return 0;
  }
  sink->body->append(data, bytes);
  return bytes;
}

// ---- files ----

struct FileSink {
  Transfer* transfer;
  std::string partPath;
  int fd = -1;
  bool refused = false;     // the server answered something other than 200
  bool writeFailed = false;
  curl_off_t received = 0;
  const std::atomic<bool>* keepGoing = nullptr;
  const std::function<void(int)>* progress = nullptr;
  int lastProgress = 0;

  // Example: after Tell(10), both Tell(10) and Tell(7) do nothing; values outside 0..100 are
  // clamped first.
  void Tell(int code) {
    code = std::clamp(code, 0, 100);
    if (code <= lastProgress) return;
    lastProgress = code;
    if (progress != nullptr && *progress) (*progress)(code);
  }
};

std::size_t WriteFile(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<FileSink*>(user);
  const std::size_t bytes = size * count;
  // The flag is checked here as well, so clearing it stops the download at the next piece and not
  // only at the next progress call.
  if (sink->keepGoing != nullptr && !sink->keepGoing->load()) return 0;
  if (sink->fd < 0) {
    // The first piece: only a 200 answer becomes a file.
    if (sink->transfer->Status() != kStatusOk) {
      sink->refused = true;
      return 0;
    }
    sink->Tell(8);
    // O_TRUNC discards any .part left from an earlier attempt; mode 0600 gives access to the owner
    // only.
    sink->fd = ::open(sink->partPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (sink->fd < 0) {
      sink->writeFailed = true;
      return 0;
    }
    sink->Tell(10);
  }
  std::size_t done = 0;
  // write may store less than asked, so the loop continues from where it stopped and retries on
  // EINTR; a zero-byte write counts as failure so the loop cannot spin.
  while (done < bytes) {
    const ssize_t n = ::write(sink->fd, data + done, bytes - done);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      sink->writeFailed = true;
      return 0;
    }
    done += static_cast<std::size_t>(n);
  }
  sink->received += static_cast<curl_off_t>(bytes);
  const curl_off_t length = sink->transfer->AnnouncedLength();
  if (length > 0) {
    // 100 only once the whole file is there and closed.
    sink->Tell(std::min<int>(99, 10 + static_cast<int>(90 * std::min(sink->received, length) / length)));
  }
  return bytes;
}

}  // namespace

int HttpFetchText(const std::wstring& url, std::string& body, const std::atomic<bool>* keepGoing,
                  std::size_t maxBytes) {
  // body is emptied first and again on every failure, so the caller sees text only with kHttpDone.
  body.clear();
  const std::string target = ToUtf8(url);
  Transfer transfer(target);
  if (transfer.Handle() == nullptr) return kHttpNoClient;
  TextSink sink{&body, maxBytes};
  curl_easy_setopt(transfer.Handle(), CURLOPT_WRITEFUNCTION, WriteText);
  curl_easy_setopt(transfer.Handle(), CURLOPT_WRITEDATA, &sink);
  transfer.StopWhenCleared(keepGoing);
  const int result = ResultOf(curl_easy_perform(transfer.Handle()), keepGoing, target.c_str());
  // libcurl reports success for any complete answer, 404 included, so the status is checked here.
  if (result == kHttpDone && transfer.Status() != kStatusOk) {
    ORVEK_TRACE("%s answered %ld", target.c_str(), transfer.Status());
    body.clear();
    return kHttpFailed;
  }
  if (result != kHttpDone) body.clear();
  return result;
}

int HttpDownloadFile(const std::wstring& url, const std::wstring& path, const std::function<void(int)>& progress,
                     const std::atomic<bool>* keepGoing) {
  const std::string target = ToUtf8(url);
  Transfer transfer(target);
  if (transfer.Handle() == nullptr) return kHttpNoClient;
  FileSink sink;
  sink.transfer = &transfer;
  sink.partPath = ToUtf8(path) + ".part";
  sink.keepGoing = keepGoing;
  sink.progress = &progress;
  // Told before perform, so a caller sees progress even when the connection never succeeds.
  sink.Tell(2);
  curl_easy_setopt(transfer.Handle(), CURLOPT_WRITEFUNCTION, WriteFile);
  curl_easy_setopt(transfer.Handle(), CURLOPT_WRITEDATA, &sink);
  transfer.StopWhenCleared(keepGoing);
  int result = ResultOf(curl_easy_perform(transfer.Handle()), keepGoing, target.c_str());

  if (result == kHttpDone && (sink.refused || transfer.Status() != kStatusOk)) {
    ORVEK_TRACE("%s answered %ld", target.c_str(), transfer.Status());
    result = kHttpFailed;
  }
  // A write failure makes the result failed even when libcurl's code would have read as stopped.
  if (sink.writeFailed) {
    ORVEK_TRACE("download of %s: %s could not be written", target.c_str(), sink.partPath.c_str());
    result = kHttpFailed;
  }
  const curl_off_t announced = transfer.AnnouncedLength();
  // announced is -1 when the server gave no length, and then the check is skipped.
  if (result == kHttpDone && announced >= 0 && sink.received != announced) {
    ORVEK_TRACE("download of %s: %lld of %lld bytes", target.c_str(), static_cast<long long>(sink.received),
                static_cast<long long>(announced));
    result = kHttpFailed;
  }
  // libcurl never calls WriteFile for an empty body, so no file exists yet.
  if (result == kHttpDone && sink.fd < 0) {
    // An empty 200 body: an empty file, so the caller finds what the server sent.
    sink.fd = ::open(sink.partPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (sink.fd < 0) result = kHttpFailed;
  }
  if (sink.fd >= 0) {
    // fsync before close and rename puts the data on disk before the target is replaced; a failing
    // close also fails the download.
    if (result == kHttpDone && ::fsync(sink.fd) != 0) result = kHttpFailed;
    if (::close(sink.fd) != 0) result = kHttpFailed;
  }
  const std::string finalPath = ToUtf8(path);
  // The .part file sits beside the target, and rename replaces an existing target in one step, so
  // the old file stays until the new one is complete.
  if (result == kHttpDone && std::rename(sink.partPath.c_str(), finalPath.c_str()) != 0) result = kHttpFailed;
  if (result != kHttpDone) {
    ::unlink(sink.partPath.c_str());
    return result;
  }
  // 100 comes only after the rename, as the last value told.
  sink.Tell(100);
  return kHttpDone;
}

}  // namespace plat
