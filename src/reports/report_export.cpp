#include "reports/report_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "conversions/system_reason.h"
#include "reports/report_blocks.h"
#include "reports/report_template.h"

namespace quorlex {

namespace {

constexpr int kReportSheet = 1;
constexpr int kDataSheet = 2;
constexpr int kAuxiliarySheet = 3;

// Why a file cannot be stored, in the system's words: the engine's own message is meant for
// its developers ("SfxBaseModel::impl_store ... failed: 0x507"). Opening the file for writing
// asks the system; a file that was not there is taken away again, one that was is left as is.
std::string StoreFailureReason(const std::filesystem::path& path) {
    std::error_code error;
    const bool replaces = std::filesystem::exists(path, error);
    const int fd = ::open(
        path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | (replaces ? 0 : O_CREAT | O_EXCL), 0644);
    if (fd < 0) return SystemReason(errno);
    ::close(fd);
    if (!replaces) ::unlink(path.c_str());
    return "сбой LibreOffice Calc";
}

void StoreReport(Spreadsheet& book, const std::filesystem::path& path) {
    try {
        book.StoreCopy(path);
    } catch (const StoreError& error) {
        throw SpreadsheetError("Невозможно сохранить отчет в файл " + path.string() + ": " +
                               error.what());
    } catch (const std::exception&) {
        throw SpreadsheetError("Невозможно сохранить отчет в файл " + path.string() + ": " +
                               StoreFailureReason(path));
    }
}

// The part after the template is opened; SpreadsheetError (or any other failure of the
// engine) leaves it.
void FillWorkbook(Spreadsheet& book, const std::filesystem::path& templatePath,
                  const ReportJob& job, const AppSettings& settings, const ReportTarget& target,
                  ReportObserver& observer, bool& noDataSheet) {
    const std::string password(kReportPassword);
    const bool protect = settings.assWord != kReportAccessCode;
    book.OpenTemplate(templatePath);
    book.SetCaption("Отчёт - прибор №" + std::to_string(job.devInfo().serialNumber));
    if (protect) {
        book.ProtectSheet(kReportSheet, password);
        // A template without an auxiliary sheet is as good as one with it.
        try {
            if (book.HasSheet(kAuxiliarySheet)) book.HideSheet(kAuxiliarySheet);
        } catch (const std::exception&) {
        }
    }
    if (!book.HasSheet(kDataSheet)) {
        noDataSheet = true;
        return;
    }
    observer.SetStatusText("Передача данных...");
    if (protect) {
        book.HideSheet(kDataSheet);
        book.ProtectStructure(password);
    }
    const ValueBlock block = BuildReportBlock(job, settings, [&] { observer.StepProgress(); });
    book.WriteBlock(kDataSheet, block);
    if (target.storeTo)
        StoreReport(book, *target.storeTo);
    else
        book.MakeVisible();
}

}  // namespace

ReportOutcome ExportReport(const ReportJob& job, const AppSettings& settings,
                           const ReportTarget& target, const SpreadsheetStarter& start,
                           ReportObserver& observer) {
    const TemplateChoice choice = TemplatePaths(target.templates, settings, job.image().model,
                                                job.devInfo().system(job.system), job.type);
    const auto missing = [&] {
        observer.AddLogLine("Ошибка открытия файла шаблона \"" + choice.withoutPrefix.string() +
                            "\"!");
        observer.HideProgress();
        return ReportOutcome::TemplateMissing;
    };
    // The daily report looks for its template once the progress bar is up, the others before.
    const bool templateFirst = job.type != DataType::Daily;
    std::optional<std::filesystem::path> templatePath;
    if (templateFirst && !(templatePath = FindTemplate(choice))) return missing();
    observer.ShowProgress(ReportProgressMaximum(job.type));
    observer.SetStatusText("Запуск сервера...");
    if (!templateFirst && !(templatePath = FindTemplate(choice))) return missing();

    std::unique_ptr<Spreadsheet> book;
    try {
        book = start();
    } catch (const std::exception& error) {
        observer.AddLogLine("Ошибка запуска MS Excel (Connect)");
        if (*error.what()) observer.AddLogLine(error.what());
        observer.HideProgress();
        return ReportOutcome::EngineFailed;
    }

    bool noDataSheet = false;
    try {
        FillWorkbook(*book, *templatePath, job, settings, target, observer, noDataSheet);
    } catch (const std::exception& error) {
        book.reset();
        observer.AddLogLine(std::string("Ошибка: [E]") + error.what());
        observer.HideProgress();
        return ReportOutcome::EngineFailed;
    }
    if (noDataSheet) {
        book.reset();
        observer.AddLogLine("Ошибка запуска MS Excel (QueryInterface)");
        observer.HideProgress();
        return ReportOutcome::EngineFailed;
    }
    observer.AddLogLine("Создание отчета успешно завершено");
    book.reset();
    observer.HideProgress();
    return ReportOutcome::Made;
}

}  // namespace quorlex
