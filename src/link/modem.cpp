#include "link/modem.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <thread>

#include "link/modem_answer.h"

namespace quorlex {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

void SleepMs(int ms) { std::this_thread::sleep_for(milliseconds(ms)); }

int MsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, std::numeric_limits<int>::max()));
}

class Dialogue {
public:
    Dialogue(Tmod07& link, const AddLogLineFn& log, const ModemTimings& timings)
        : link_(link), log_(log), timings_(timings) {}

    void Log(const std::string& line) const {
        if (log_) log_(line);
    }

    void Send(const std::string& command) const {
        Log(">>>" + command);
        link_.SendText(command, kTerminatorCR);
    }

    // The window of a wait of `steps` steps and one answer read.
    milliseconds Window(int steps) const {
        return milliseconds(steps * timings_.stepMs + timings_.readTextMs);
    }

    // The answer in upper case, read until it holds a final result of the awaited kind or the
    // window is over; lines that only report progress do not end the wait. Nothing when the
    // stop request came.
    std::optional<std::string> Await(milliseconds window, Awaited awaited) const {
        const auto deadline = Clock::now() + window;
        std::string text;
        const auto over = [&](const std::string& more) {
            return link_.StopRequested() || HasFinalResult(text + more, awaited);
        };
        for (;;) {
            const std::string read = link_.ReadText(MsUntil(deadline), over);
            text += read;
            // A read that ended before the window and the answer did was full: read on.
            if (read.size() < kTextReadMaxBytes || over("") || Clock::now() >= deadline) break;
        }
        if (link_.StopRequested()) return std::nullopt;
        return ToUpperAscii(text);
    }

    // False when the stop request ended the pause.
    bool Pause(int steps) const {
        for (int i = 0; i < steps; ++i) {
            SleepMs(timings_.stepMs);
            if (link_.StopRequested()) return false;
        }
        return true;
    }

    bool Abort() const {
        Log(" ");
        Log("!!!Прервано пользователем");
        Log(" ");
        HangUp(link_, log_, timings_);
        return false;
    }

private:
    Tmod07& link_;
    const AddLogLineFn& log_;
    const ModemTimings& timings_;
};

}  // namespace

bool ModemConnect(Tmod07& link, const ModemDial& dial, const AddLogLineFn& addLogLine,
                  const ModemTimings& timings) {
    const Dialogue d(link, addLogLine, timings);
    d.Log("Инициализация модема...");
    d.Send("ATZ");
    const auto reset = d.Await(d.Window(timings.resetWaitSteps), Awaited::CommandAnswer);
    if (!reset) return d.Abort();
    if (reset->find("OK") == std::string::npos) {
        d.Log("!!!ОШИБКА: Модем не отвечает.");
        return false;
    }
    d.Log(TrimAnswer(*reset));
    if (!dial.initString.empty()) {
        d.Send(dial.initString);
        const auto init = d.Await(d.Window(timings.resetWaitSteps), Awaited::CommandAnswer);
        if (!init) return d.Abort();
        const std::string answer = TrimAnswer(DropEcho(*init));
        if (answer.find("OK") == std::string::npos) {
            d.Log("!!!ОШИБКА: Модем не принял строку инициализации " + dial.initString +
                  (answer.empty() ? "" : ": " + answer));
            return false;
        }
        d.Log(answer);
    }
    if (dial.phoneNo.empty()) {
        d.Log("!!!ОШИБКА: Отсутствует номер телефона.");
        return false;
    }

    const int attempts = dial.dialAttempts;
    if (attempts == 0) return true;  // no dialling asked: the line is taken as it is
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        const bool last = attempt == attempts;
        d.Log(" ");
        d.Log("-=[Попытка дозвона " + std::to_string(attempt) + " из " + std::to_string(attempts) +
              "]=-");
        d.Log(" ");
        d.Send((dial.pulseDial ? "ATDP" : "ATDT") + dial.phoneNo);

        // The modem may report the carrier, protocol and compression before the outcome;
        // the wait lasts as long as the answer polls of the dialogue would.
        const auto read =
            d.Await(dial.answerPolls * d.Window(timings.answerPollSteps), Awaited::CallOutcome);
        if (!read) return d.Abort();
        const CallAnswer answer = ReadCallAnswer(*read);
        for (const std::string& line : answer.progress) d.Log(line);
        if (answer.outcome.empty()) {
            d.Log("!!!ОШИБКА: Модем не отвечает.");
            HangUp(link, addLogLine, timings);
            if (last) break;
        } else if (answer.Connected()) {
            d.Log(answer.outcome);
            return true;
        }
        d.Log("!!!ОШИБКА: " + answer.outcome);
        if (!d.Pause(timings.failureWaitSteps)) return d.Abort();
        HangUp(link, addLogLine, timings);
        if (last) break;
        d.Log(">>>Пауза 5 сек перед повтором...");
        if (!d.Pause(timings.retryPauseSteps)) return d.Abort();
    }
    d.Log(" ");
    d.Log("!!!ОШИБКА: Невозможно дозвониться по номеру " + dial.phoneNo);
    d.Log(" ");
    return false;
}

void HangUp(Tmod07& link, const AddLogLineFn& addLogLine, const ModemTimings& timings) {
    if (addLogLine) addLogLine(">>>+++ATH0");
    SleepMs(timings.escapeGuardBeforeMs);
    link.SendText("+++", kNoTerminator);
    SleepMs(timings.escapeGuardAfterMs);
    link.SendText("ATH0", kTerminatorCR);
    SleepMs(timings.hangUpCommandPauseMs);
    link.SendText("ATZ", kTerminatorCR);
    const std::string answer = link.ReadText(
        timings.hangUpCommandPauseMs + timings.readTextMs,
        [](const std::string& t) { return HasFinalResult(t, Awaited::CommandAnswer); });
    if (addLogLine) addLogLine(TrimAnswer(answer));
}

}  // namespace quorlex
