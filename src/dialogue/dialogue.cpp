#include "dialogue/dialogue.h"

#include <array>
#include <string>

#include "dialogue/header_block.h"
#include "dialogue/information_screens.h"
#include "dialogue/questions.h"
#include "dialogue/results_screen.h"
#include "dialogue/screen_colours.h"
#include "exposure/assessment.h"
#include "exposure/assessment_steps.h"
#include "fault/fatal_error.h"

namespace veldran {
namespace {

// Where an answer leads once an assessment's own questions are over.
enum class Next { newAssessment, againQuestion, farewell };

// Where each kind of yes/no answer leads.
struct Outcomes {
    Next yes;
    Next no;
    Next empty;
    Next other;
};

// The continue question and the closing question of the halved results: yes and no
// decide, anything else leads to the again question. At the continue question another
// answer counts as the empty one because going on to the distance would use values that
// the screen has just said cannot go on.
constexpr Outcomes kDecideOrAskAgain{Next::newAssessment, Next::farewell, Next::againQuestion,
                                     Next::againQuestion};
constexpr Outcomes kAgainOutcomes{Next::newAssessment, Next::farewell, Next::againQuestion,
                                  Next::farewell};

Next follow(const Outcomes& outcomes, Answer answer) {
    switch (answer) {
        case Answer::yes:
            return outcomes.yes;
        case Answer::no:
            return outcomes.no;
        case Answer::empty:
            return outcomes.empty;
        case Answer::other:
            break;
    }
    return outcomes.other;
}

using Acceptance = bool (*)(float);

bool anyValue(float) {
    return true;
}
bool nonZero(float v) {
    return v != 0;
}
bool modeInRange(float v) {
    return !(v < 1 || v > 7);
}
bool gainAtLeastOne(float v) {
    return !(v < 1);
}

// The four loss questions, each asked once, in this order.
struct LossQuestion {
    const Question* question;
    float Assessment::*field;
};
constexpr std::array<LossQuestion, 4> kLossQuestions{{
    {&kLineLossQuestion, &Assessment::lineLossDb},
    {&kBalunLossQuestion, &Assessment::balunLossDb},
    {&kSwrMeterLossQuestion, &Assessment::swrMeterLossDb},
    {&kWallLossQuestion, &Assessment::wallLossDb},
}};

// One run of assessments over the one record of the run.
class Dialogue {
public:
    explicit Dialogue(Console& console) : screen_(console.screen), reader_(console.reader) {}

    [[noreturn]] void run(ProgramEnd& end) {
        screen_.selectTextMode();
        screen_.setForeground(kWhite);
        screen_.setBackground(kBaseBackground);
        Next next = Next::newAssessment;
        for (;;) {
            if (next == Next::farewell) {
                showFarewellScreen(screen_);
                end.endProgram();
            }
            next = next == Next::newAssessment ? runAssessment() : askAgain();
        }
    }

private:
    Next runAssessment() {
        askStation();
        if (!computeNetPower(a_)) return showZeroPower();
        startScreen(screen_);
        computeEirp(a_);
        a_.distanceM = askNumber(kDistanceQuestion, nonZero);
        if (!passesSignificanceCheck(a_)) return showZeroPower();
        askFrequency();
        askGround();
        return showResults();
    }

    void askStation() {
        showIntroductionScreen(screen_);
        a_.powerW = askNumber(kPowerQuestion, nonZero);
        showModeScreen(screen_);
        a_.modeNumber = askNumber(kModeQuestion, modeInRange);
        applyDutyFactor(a_);
        showGainScreen(screen_);
        a_.gainDbi = askNumber(kGainQuestion, gainAtLeastOne);
        showLossScreen(screen_);
        for (const LossQuestion& loss : kLossQuestions) {
            if (&loss != &kLossQuestions.front()) screen_.printLine("");
            a_.*loss.field = askNumber(*loss.question, anyValue);
        }
    }

    // A refused frequency is asked again on the blue of the refusal line, then the band
    // check starts over on a fresh screen.
    void askFrequency() {
        startScreen(screen_);
        convertDistance(a_);
        a_.frequencyMhz = askNumber(kFrequencyQuestion, nonZero);
        for (;;) {
            startScreen(screen_);
            if (selectMpeLimits(a_)) return;
            showFrequencyRefusal(screen_);
            do {
                a_.frequencyMhz =
                    reader_.readNumber(kFrequencyQuestion.prompt, kFrequencyQuestion.style);
            } while (a_.frequencyMhz == 0);
        }
    }

    void askGround() {
        showGroundNote(screen_);
        do {
            screen_.setBackground(kQuestionBackground);
            a_.groundAnswer = read(kGroundQuestion);
        } while (a_.groundAnswer.empty());
        screen_.setBackground(kBaseBackground);
        computeDensityAndDistances(a_);
    }

    // Every answer leaves a row of asterisks; any other answer counts as the empty one,
    // since the halved results would claim a halving that never happened.
    Next showResults() {
        showResultsScreen(screen_, a_, ResultsVariant::standard);
        for (;;) {
            a_.halveAnswer = read(kHalveQuestion);
            screen_.setBackground(kBaseBackground);
            printAsteriskRow(screen_);
            switch (classifyAnswer(a_.halveAnswer)) {
                case Answer::yes:
                    return showHalvedResults();
                case Answer::no:
                    return Next::againQuestion;
                case Answer::empty:
                case Answer::other:
                    break;
            }
            screen_.setBackground(kQuestionBackground);
        }
    }

    Next showHalvedResults() {
        halveDensity(a_);
        showResultsScreen(screen_, a_, ResultsVariant::halved);
        a_.againAnswer = read(kAgainQuestion);
        screen_.setBackground(kBaseBackground);
        return follow(kDecideOrAskAgain, classifyAnswer(a_.againAnswer));
    }

    Next showZeroPower() {
        showZeroPowerScreen(screen_);
        a_.continueAnswer = askText(kContinueQuestion);
        return follow(kDecideOrAskAgain, classifyAnswer(a_.continueAnswer));
    }

    Next askAgain() {
        a_.againAnswer = askText(kAgainQuestion);
        return follow(kAgainOutcomes, classifyAnswer(a_.againAnswer));
    }

    // Asked on brown until the value is accepted; blue again after it.
    float askNumber(const Question& question, Acceptance accepted) {
        screen_.setBackground(kQuestionBackground);
        float value = 0;
        do {
            value = reader_.readNumber(question.prompt, question.style);
        } while (!accepted(value));
        screen_.setBackground(kBaseBackground);
        return value;
    }

    std::string askText(const Question& question) {
        screen_.setBackground(kQuestionBackground);
        std::string answer = read(question);
        screen_.setBackground(kBaseBackground);
        return answer;
    }

    std::string read(const Question& question) {
        return reader_.readText(question.prompt, question.style);
    }

    TextScreen& screen_;
    LineReader& reader_;
    Assessment a_;
};

}  // namespace

void runDialogue(Console& console) {
    try {
        Dialogue(console).run(console.end);
    } catch (const FatalError& error) {
        console.end.reportFatalError(error);
    }
}

}  // namespace veldran
