// SPDX-License-Identifier: GPL-3.0-or-later
#include "clipboard_reader.h"

#include "keypad.h"

#include <QGuiApplication>
#include <QPointer>
#include <QStringDecoder>

#include <xcb/xcb.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// An owner that has given nothing for this long is taken for one that never will.
constexpr std::chrono::milliseconds patience{ 1000 };

// A property is read this many 32-bit units at a time (64 KiB): the first piece of a
// text too long for any entry already shows it.
constexpr uint32_t piece_units = 16 * 1024;

// xcb hands over replies and events for the caller to free.
struct FreeWithFree
{
    void operator()(void *block) const { std::free(block); }
};
template<typename T>
using XcbPointer = std::unique_ptr<T, FreeWithFree>;

// The text read so far, and whether it is already certain to be too long for any
// entry: typed after an empty entry, what has come overflows the display. Every press
// of a text's beginning is a press of the whole text, so the whole overflows too. The
// test runs each time the text has doubled, which keeps its cost in proportion to the
// text.
class GatheredText
{
public:
    void add(QByteArrayView bytes)
    {
        text_ += decoder_(bytes);
        if (text_.size() < 2 * tested_size_)
            return;
        tested_size_ = text_.size();
        Keypad empty;
        const std::variant<Keypad::Display, Keypad::PasteRefused> typed = empty.paste(text_);
        const auto *refused = std::get_if<Keypad::PasteRefused>(&typed);
        too_long_ = refused != nullptr && refused->refusal == Refusal::paste_too_long;
    }
    [[nodiscard]] bool too_long() const { return too_long_; }
    [[nodiscard]] ClipboardReader::Reading reading() &&
    {
        if (too_long_)
            return Refusal::paste_too_long;
        return std::move(text_);
    }

private:
    QStringDecoder decoder_{ QStringDecoder::Utf8 };
    QString text_;
    qsizetype tested_size_ = 0;
    bool too_long_ = false;
};

// X11's selections, asked for as ICCCM tells a requestor to: ConvertSelection into a
// property of a window of our own, read from there, in INCR steps for a large text.
// Used on the worker's thread alone; every wait ends after `patience` or when `stop`
// (an eventfd) becomes readable.
class Selections
{
public:
    explicit Selections(int stop) : stop_(stop), connection_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(connection_) != 0)
            return;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        clipboard_ = intern("CLIPBOARD");
        utf8_string_ = intern("UTF8_STRING");
        targets_ = intern("TARGETS");
        incr_ = intern("INCR");
        property_ = intern("CALCULATOR_PASTE");
    }
    ~Selections() { xcb_disconnect(connection_); }
    Selections(const Selections &) = delete;
    Selections &operator=(const Selections &) = delete;

    // The text, or nothing when its owner gave none in time.
    [[nodiscard]] std::optional<ClipboardReader::Reading> text(QClipboard::Mode mode)
    {
        const std::optional<xcb_atom_t> answered = convert(mode, utf8_string_);
        if (!answered)
            return std::nullopt;
        GatheredText text;
        if (*answered == XCB_NONE)
            return std::move(text).reading();
        std::optional<Piece> piece = read_property(text, Transfer::whole);
        if (piece && piece->type == incr_) {
            // Each piece comes once the last one is deleted, as reading it whole does; an
            // empty one ends the text.
            do {
                if (!wait_for_new_piece())
                    return std::nullopt;
                piece = read_property(text, Transfer::in_steps);
            } while (piece && piece->bytes > 0 && !text.too_long());
        }
        if (!piece)
            return std::nullopt;
        return std::move(text).reading();
    }

    // Whether the owner offers text, or nothing when it did not say in time.
    [[nodiscard]] std::optional<bool> offers_text(QClipboard::Mode mode)
    {
        const std::optional<xcb_atom_t> answered = convert(mode, targets_);
        if (!answered || *answered == XCB_NONE)
            return answered.has_value() ? std::optional(false) : std::nullopt;
        XcbPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(
                connection_,
                xcb_get_property(connection_, 1, window_, property_, XCB_ATOM_ATOM, 0, piece_units),
                nullptr));
        if (!reply)
            return std::nullopt;
        const auto *targets = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
        const auto count = size_t(xcb_get_property_value_length(reply.get())) / sizeof(xcb_atom_t);
        return std::find(targets, targets + count, utf8_string_) != targets + count;
    }

private:
    xcb_atom_t intern(const char *name)
    {
        XcbPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
                connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name),
                nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_NONE);
    }

    [[nodiscard]] xcb_atom_t selection_of(QClipboard::Mode mode) const
    {
        switch (mode) {
        case QClipboard::Clipboard:
            return clipboard_;
        case QClipboard::Selection:
            return XCB_ATOM_PRIMARY;
        case QClipboard::FindBuffer:
            return XCB_NONE;
        }
        Q_UNREACHABLE();
    }

    // Asks the owner for the selection in the form `target`: the property where it is,
    // XCB_NONE when there is no owner or it has no such form, nothing without an answer.
    [[nodiscard]] std::optional<xcb_atom_t> convert(QClipboard::Mode mode, xcb_atom_t target)
    {
        const xcb_atom_t selection = selection_of(mode);
        if (xcb_connection_has_error(connection_) != 0 || selection == XCB_NONE)
            return std::nullopt;
        // What a request that ran out of patience left behind is no answer to this one.
        while (XcbPointer<xcb_generic_event_t>(xcb_poll_for_event(connection_))) { }
        xcb_convert_selection(connection_, window_, selection, target, property_, XCB_CURRENT_TIME);
        xcb_flush(connection_);
        const XcbPointer<xcb_generic_event_t> event =
                wait_for([&](const xcb_generic_event_t &candidate) {
                    if ((candidate.response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                        return false;
                    const auto &notify =
                            reinterpret_cast<const xcb_selection_notify_event_t &>(candidate);
                    return notify.requestor == window_ && notify.selection == selection
                            && notify.target == target;
                });
        if (!event)
            return std::nullopt;
        return reinterpret_cast<const xcb_selection_notify_event_t *>(event.get())->property;
    }

    [[nodiscard]] bool wait_for_new_piece()
    {
        return bool(wait_for([&](const xcb_generic_event_t &candidate) {
            if ((candidate.response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto &notify = reinterpret_cast<const xcb_property_notify_event_t &>(candidate);
            return notify.window == window_ && notify.atom == property_
                    && notify.state == XCB_PROPERTY_NEW_VALUE;
        }));
    }

    struct Piece
    {
        xcb_atom_t type;
        size_t bytes;
    };
    // A text that comes in steps (INCR) is read one property at a time, each deleted
    // once read for the owner to write the next.
    enum class Transfer { whole, in_steps };

    // Reads the property into `text` a part at a time, and has the server delete it once
    // read whole; stops early once the text is too long. Nothing on a broken connection.
    std::optional<Piece> read_property(GatheredText &text, Transfer transfer)
    {
        Piece piece{ XCB_NONE, 0 };
        for (;;) {
            XcbPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(
                    connection_,
                    xcb_get_property(connection_, 1, window_, property_, XCB_GET_PROPERTY_TYPE_ANY,
                                     uint32_t(piece.bytes / 4), piece_units),
                    nullptr));
            if (!reply)
                return std::nullopt;
            piece.type = reply->type;
            const auto length = size_t(xcb_get_property_value_length(reply.get()));
            if (reply->type != incr_) {
                text.add(QByteArrayView(
                        static_cast<const char *>(xcb_get_property_value(reply.get())),
                        qsizetype(length)));
            }
            piece.bytes += length;
            if (reply->bytes_after == 0)
                return piece;
            if (text.too_long()) {
                // Left whole, a step's property would only bring the owner's next one.
                if (transfer == Transfer::whole)
                    xcb_delete_property(connection_, window_, property_);
                xcb_flush(connection_);
                return piece;
            }
        }
    }

    // The first event that `wanted` accepts, or none once the owner has kept silent for
    // `patience`, the connection broke or the reader stops.
    template<typename Wanted>
    XcbPointer<xcb_generic_event_t> wait_for(const Wanted &wanted)
    {
        const Clock::time_point deadline = Clock::now() + patience;
        for (;;) {
            while (XcbPointer<xcb_generic_event_t> event{ xcb_poll_for_event(connection_) }) {
                if (wanted(*event))
                    return event;
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (xcb_connection_has_error(connection_) != 0 || left.count() <= 0)
                return nullptr;
            pollfd watched[] = { { xcb_get_file_descriptor(connection_), POLLIN, 0 },
                                 { stop_, POLLIN, 0 } };
            if (poll(watched, 2, int(left.count())) > 0 && (watched[1].revents & POLLIN) != 0)
                return nullptr;
        }
    }

    int stop_;
    xcb_connection_t *connection_;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t clipboard_ = XCB_NONE;
    xcb_atom_t utf8_string_ = XCB_NONE;
    xcb_atom_t targets_ = XCB_NONE;
    xcb_atom_t incr_ = XCB_NONE;
    xcb_atom_t property_ = XCB_NONE;
};

bool on_x11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

// One thread, started at the first request, that asks the owners one request at a time.
// Each request's answer, if it has one, is run on the reader's thread.
class ClipboardReader::Worker
{
public:
    enum class Kind { read, question };
    using Answer = std::function<void()>;
    using Job = std::function<Answer(Selections &)>;

    explicit Worker(ClipboardReader *reader)
        : reader_(reader), stop_(eventfd(0, EFD_CLOEXEC)), thread_([this] { run(); })
    {
    }
    ~Worker()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        // Also ends a wait for an owner that is under way.
        const uint64_t one = 1;
        static_cast<void>(write(stop_, &one, sizeof one));
        queued_.notify_one();
        thread_.join();
        close(stop_);
    }
    Worker(const Worker &) = delete;
    Worker &operator=(const Worker &) = delete;

    // A question stands for the ones before it that wait still: only the newest menu asks.
    void post(Kind kind, Job job)
    {
        {
            const std::lock_guard lock(mutex_);
            if (kind == Kind::question) {
                jobs_.erase(std::remove_if(jobs_.begin(), jobs_.end(),
                                           [](const Request &queued) {
                                               return queued.kind == Kind::question;
                                           }),
                            jobs_.end());
            }
            jobs_.push_back({ kind, std::move(job) });
        }
        queued_.notify_one();
    }

    [[nodiscard]] std::vector<Answer> take_answers()
    {
        const std::lock_guard lock(mutex_);
        return std::exchange(answers_, {});
    }

private:
    struct Request
    {
        Kind kind;
        Job job;
    };

    void run()
    {
        Selections selections(stop_);
        for (;;) {
            Request request;
            {
                std::unique_lock lock(mutex_);
                queued_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (stopping_)
                    return;
                request = std::move(jobs_.front());
                jobs_.pop_front();
            }
            Answer answer = request.job(selections);
            if (!answer)
                continue;
            {
                const std::lock_guard lock(mutex_);
                answers_.push_back(std::move(answer));
            }
            QMetaObject::invokeMethod(reader_, "deliver_answers", Qt::QueuedConnection);
        }
    }

    ClipboardReader *reader_;
    int stop_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<Request> jobs_;
    std::vector<Answer> answers_;
    bool stopping_ = false;
    std::thread thread_;
};

ClipboardReader::ClipboardReader(QObject *parent) : QObject(parent) { }

// The worker goes first: nothing it posts can then reach a reader that is gone.
ClipboardReader::~ClipboardReader() = default;

ClipboardReader::Worker &ClipboardReader::worker()
{
    if (!worker_)
        worker_ = std::make_unique<Worker>(this);
    return *worker_;
}

void ClipboardReader::deliver_answers()
{
    for (const Worker::Answer &answer : worker_->take_answers())
        answer();
}

void ClipboardReader::read(QClipboard::Mode mode, std::function<void(const Reading &)> done)
{
    if (!on_x11()) {
        done(QGuiApplication::clipboard()->text(mode));
        return;
    }
    worker().post(Worker::Kind::read, [mode, done = std::move(done)](Selections &selections) {
        std::optional<Reading> text = selections.text(mode);
        return [done,
                reading = text ? std::move(*text) : Reading(Refusal::clipboard_not_answering)] {
            done(reading);
        };
    });
}

void ClipboardReader::ask_for_text(QClipboard::Mode mode, QObject *context,
                                   std::function<void(bool)> done)
{
    if (!on_x11()) {
        done(!QGuiApplication::clipboard()->text(mode).isEmpty());
        return;
    }
    worker().post(Worker::Kind::question,
                  [mode, context = QPointer(context),
                   done = std::move(done)](Selections &selections) -> Worker::Answer {
                      const std::optional<bool> offered = selections.offers_text(mode);
                      if (!offered)
                          return {};
                      return [context, done, offered = *offered] {
                          if (context)
                              done(offered);
                      };
                  });
}
