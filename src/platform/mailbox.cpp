#include "platform/mailbox.h"

#include <QCoreApplication>
#include <QEvent>

#include <deque>
#include <mutex>

namespace {

// Qt's event queue only wakes the main thread, once for each letter. The letters themselves pass
// through a standard mutex, which the thread sanitizer can see.
class PostOffice : public QObject {
public:
    static PostOffice& instance()
    {
        static PostOffice office;
        return office;
    }

    void post(const SQMailbox* addressee, std::function<void()> work)
    {
        const std::scoped_lock lock(mutex);
        letters.push_back({addressee, std::move(work)});
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }

    void dropLettersFor(const SQMailbox* addressee)
    {
        const std::scoped_lock lock(mutex);
        std::erase_if(letters, [=](const Letter& letter) { return letter.addressee == addressee; });
    }

private:
    struct Letter {
        const SQMailbox* addressee;
        std::function<void()> work;
    };

    void customEvent(QEvent*) override
    {
        std::unique_lock lock(mutex);
        if (letters.empty())
            return;
        const auto work = std::move(letters.front().work);
        letters.pop_front();
        lock.unlock();
        work();
    }

    std::mutex mutex;
    std::deque<Letter> letters;
};

} // namespace

SQMailbox::SQMailbox()
{
    PostOffice::instance(); // a Qt object belongs to the thread that makes it
}

SQMailbox::~SQMailbox()
{
    PostOffice::instance().dropLettersFor(this);
}

void SQMailbox::post(std::function<void()> work)
{
    PostOffice::instance().post(this, std::move(work));
}
