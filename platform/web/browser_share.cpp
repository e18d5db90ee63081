/*
 * Open hands the request's text to page script, which tries navigator.share first and uses the
 * clipboard when that is absent or fails. The outcome of a copy appears in the page's toast
 * element, if there is one.
 */
#include "web/browser_share.h"

#include <emscripten.h>

namespace platform::web {

namespace {

// A share the player dismisses is not an error; any other refusal falls back to the clipboard.
EM_JS(void, share_text, (const char* utf8), {
  var text = UTF8ToString(utf8);
  var notice = function(message) {
    var toast = document.getElementById('toast');
    if (!toast) return;
    toast.textContent = message;
    toast.classList.add('shown');
    // A second notice within 2000 ms restarts the countdown; otherwise the first one's timer would
    // hide it early.
    clearTimeout(toast.skystepTimer);
    toast.skystepTimer = setTimeout(function() { toast.classList.remove('shown'); }, 2000);
  };
  var copy = function() {
    if (!navigator.clipboard || !navigator.clipboard.writeText) {
      notice('The clipboard is not available');
      return;
    }
    navigator.clipboard.writeText(text).then(
        function() { notice('Copied to the clipboard: paste it anywhere'); },
        function() { notice('The clipboard is not available'); });
  };
  if (navigator.share) {
    navigator.share({text: text}).catch(function(e) {
      if (!e || e.name !== 'AbortError') copy();
    });
  } else {
    copy();
  }
});

}  // namespace

void BrowserShareSheet::Open(const Request& request) { share_text(request.text.c_str()); }

}  // namespace platform::web
