#pragma once
// WebBrowser: the embedded page viewer of the voucher viewers.
//
// It shows local HTML pages written in Windows-1252 with their style sheet
// beside them, and hands every navigation to the form first: the address the
// form asks for with Navigate (the page's own address included) and every
// link the operator clicks.  The handler gets the address as a text and may
// cancel; a cancelled navigation leaves the page shown as it was.
//
// The address text the handler sees for a local file is its decoded path with
// "\" as the folder separator (a link is first resolved against the page's
// folder), so link texts are cut on the characters the page wrote; a query or
// fragment part follows as written.  Other addresses ("about:blank", web
// addresses) reach the handler unchanged.  Only local pages are shown; for any
// other address the browser shows a short notice page of its own, as it does
// for a page file that is missing.  The folder of the page the form navigated
// to is the pages folder: a link the handler lets through to a file anywhere
// else ("/etc/passwd", "../../x") is refused as an unknown address. The
// images and style sheets a page names are read from that folder alone: an
// image from anywhere else shows as an empty box, a sheet is left out. A page
// of the folder named with "?query" shows as the page itself, and with
// "#fragment" scrolls to that anchor. The file is always the one the address
// names, never one read back from the handler's text (where a "#" in a
// folder's name could not be told from a fragment's).
//
// Lines break between words only, so a name, a date or an amount is never
// cut inside; a table too narrow for its words widens the page instead.
// Tables set side by side in another table's cells keep a gap between them.
//
// Pages are read as a browser reads them: named references without ";" by the
// HTML5 rule ("&nbsp0" is a no-break space and "0"), links underlined in the
// desktop's link colour unless the page's own style sheet says otherwise.
//
// The pages are written for an old engine: colours without "#", unitless font
// sizes, class names in several letter cases, "bolder", a "<" inside a
// database value.  The browser mends these on the way in so the page reads as its writer meant.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QString>
#include <QUrl>

#include "platform/ui/control.h"

namespace ui {

class BrowserView;

class WebBrowser : public Control {
public:
    explicit WebBrowser(Form* form = nullptr, std::string name = "wbExplorer", int index = -1);
    ~WebBrowser() override;
    const char* TypeName() const override { return "WebBrowser"; }

    // Raised before every navigation; setting cancel keeps the current page.
    std::function<void(const std::string& url, bool& cancel)> BeforeNavigate2;
    // Raised after a page (or the browser's own notice page) is shown.
    std::function<void(const std::string& url)> DocumentComplete;

    // "file://" followed by a path ("/" or "\" separators), a bare path, or
    // any other address.  The same path navigated again after its file was
    // rewritten shows the new content.
    void Navigate(const std::string& url);
    void Refresh();
    // The address of the page shown ("" before the first one).
    const std::string& LocationURL() const { return location_; }
    // The shown page as plain text (for checks and for the layer).
    std::string documentText() const;
    // Whether the last navigation found its page file.
    bool pageFound() const { return found_; }
    // The narrowest width, in twips, from `from` up, at which the browser
    // shows its page with no horizontal scroll bar (its widest table or line
    // whole, no word broken), its frame and scroll bar included: the width a
    // window needs to show the page as designed. Makes the browser's window
    // (not shown) when it has none yet.
    int PageWidth(int from = 0);

    // Accepted and kept; they change nothing in this viewer.
    bool FullScreen = false;
    bool TheaterMode = true;

    // The text the before-navigation handler receives for an address, given
    // the address of the page it was found on ("" for none).
    static std::string handlerAddress(const std::string& url, const std::string& pageUrl = {});
    // The address to navigate to for a page file: the path taken whole ("\"
    // read as "/"), so a "#", "?", "%" or blank in a folder's or file's name
    // stays part of the name. ("file://" + path reads "#..." as a fragment.)
    static std::string FileAddress(const std::string& path);

protected:
    QWidget* createWidget(QWidget* parent) override;
    void widgetDestroyed() override;

private:
    friend class BrowserView;
    // `link`: an address the operator clicked on the page, resolved against it.
    void go(const std::string& url, bool link);
    void load(const std::string& address, const QUrl& local);
    void linkClicked(const std::string& href);

    std::string location_;
    QUrl page_;           // the local file shown, links resolve against it (empty for none)
    std::string folder_;  // the pages folder, resolved ("" before the form's first page)
    QString anchor_;      // the fragment of the page's address, scrolled to when shown
    bool found_ = false;
    struct ViewHolder;
    std::unique_ptr<ViewHolder> view_;
};

}  // namespace ui
