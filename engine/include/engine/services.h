// Platform services behind small interfaces: the system share sheet, the interstitial-ad
// SDK, the calendar and the small files kept beside the stored settings. The window, the
// headless host and the tests each supply their own.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ShareSheet {
 public:
  struct Request {
    std::string text;  // subject and title are empty; no files, no target application
  };
  virtual ~ShareSheet() = default;
  virtual Request Create(const std::string& text) { return Request{text}; }
  virtual void Open(const Request& request) = 0;
};

// Today's date, read from the platform's clock when asked (UTC), as YYYY-MM-DD.
class Calendar {
 public:
  virtual ~Calendar() = default;
  virtual std::string TodayUtc() = 0;
};

// Small files of the game's own, by plain name (no folders), beside the stored settings.
// Reading never follows a link, never blocks, and takes only a whole file of at most
// maxBytes; writing replaces the file whole or leaves the one before in place.
class DataFiles {
 public:
  virtual ~DataFiles() = default;
  // Empty, with error set (a sentence naming the file), when there is no such file or it is
  // not one to read; error stays empty when the file simply does not exist.
  virtual std::optional<std::string> Read(const std::string& name, std::size_t maxBytes, std::string& error) = 0;
  // False, with error set, when the bytes could not be kept; the previous file then stays.
  virtual bool Write(const std::string& name, const std::string& bytes, std::string& error) = 0;
};

namespace ads {

struct EventArgs {
  std::string message;  // failure reason for failed-to-load; empty otherwise
};
using Handler = std::function<void(void* sender, const EventArgs&)>;

struct AdRequest {};  // a request with no keywords, targeting or extras

// One interstitial ad slot. Load returns at once and later ends in exactly one of the loaded
// or failed-to-load events; Show raises opening, then closed when the user dismisses it.
// Events may arrive on the SDK's own thread.
class Interstitial {
 public:
  virtual ~Interstitial() = default;
  virtual void OnAdClosed(Handler h) = 0;
  virtual void OnAdFailedToLoad(Handler h) = 0;
  virtual void OnAdLeavingApplication(Handler h) = 0;
  virtual void OnAdLoaded(Handler h) = 0;
  virtual void OnAdOpening(Handler h) = 0;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
};

class Sdk {
 public:
  virtual ~Sdk() = default;
  virtual std::unique_ptr<Interstitial> CreateInterstitial(const std::string& adUnitId) = 0;
  // Called on the main thread at the start of every frame, once the clock has advanced to
  // gameSeconds (unscaled seconds since launch). An SDK that ties its answers to the game's
  // clock, so that a seed and an input replay a run, raises the events due by then here: on
  // its own thread, finished before it returns. A real SDK answers in real time and ignores it.
  virtual void BeginFrame(double gameSeconds) { (void)gameSeconds; }
};

}  // namespace ads
}  // namespace engine
