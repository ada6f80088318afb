#include "link/modem.h"

#include <chrono>
#include <optional>
#include <thread>

#include "link/modem_answer.h"

namespace quorlex {

namespace {

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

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

    // The answer in upper case after waiting up to `steps` steps and one answer read; the
    // wait ends as soon as a result line is in. Nothing when the stop request came.
    std::optional<std::string> Await(int steps) const {
        const std::string text = link_.ReadText(
            steps * timings_.stepMs + timings_.readTextMs,
            [this](const std::string& t) { return link_.StopRequested() || AnswerComplete(t); });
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
    const auto reset = d.Await(timings.resetWaitSteps);
    if (!reset) return d.Abort();
    if (reset->find("OK") == std::string::npos) {
        d.Log("!!!ОШИБКА: Модем не отвечает.");
        return false;
    }
    d.Log(TrimAnswer(*reset));
    if (!dial.initString.empty()) {
        d.Send(dial.initString);
        const auto init = d.Await(timings.resetWaitSteps);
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

        std::string answer;
        for (std::int32_t poll = 0; poll < dial.answerPolls && answer.empty(); ++poll) {
            const auto read = d.Await(timings.answerPollSteps);
            if (!read) return d.Abort();
            answer = TrimAnswer(DropEcho(*read));
        }
        if (answer.empty()) {
            d.Log("!!!ОШИБКА: Модем не отвечает.");
            HangUp(link, addLogLine, timings);
            if (last) break;
        } else if (answer.find("CONNECT") != std::string::npos) {
            d.Log(answer);
            return true;
        }
        d.Log("!!!ОШИБКА: " + answer);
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
    const std::string answer =
        link.ReadText(timings.hangUpCommandPauseMs + timings.readTextMs, AnswerComplete);
    if (addLogLine) addLogLine(TrimAnswer(answer));
}

}  // namespace quorlex
