/*
 * Checks how the voice token queue turns pushed tokens into sentences: when tokens wait, when the
 * whole queue is emptied and which rules are asked in which order. The rules sit in one global
 * hook table, so a test either builds a RecordingRules, which fills the table with scripted
 * answers and logs the questions, or leaves the defaults, under which a head with a rule waits.
 * The usual path is a push, the new token's arrival rule, the head's sentence rule, then a look at
 * the log and the tokens left. RecordingRules is declared ahead of the queue, so the queue dies
 * first and its tokens still find live hooks.
 */
#include "audio/VoiceTokenQueue.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

// What the rules were asked: the rule's name, the asking token's value and
// how many tokens waited at that moment.
struct Question
{
    std::string rule;
    int32_t value;
    int32_t count;
    bool operator==(const Question&) const = default;
};

// A rules double that records every question and answers from a script per
// rule (Pending once a script runs out), with the send-to release counted.
class RecordingRules
{
public:
    // The lambdas put into the global table capture this object, so only one may be alive at a
    // time: a second would take over the table, and the first to end would reset it for both.
    RecordingRules()
    {
        VoiceTokenHooks& hooks = GetVoiceTokenHooks();
        hooks.wordArrival = Rule("wordArrival");
        hooks.wordSentence = Rule("wordSentence");
        hooks.letterArrival = Rule("letterArrival");
        hooks.gridSentence = Rule("gridSentence");
        hooks.vehicleArrival = Rule("vehicleArrival");
        hooks.vehicleSentence = Rule("vehicleSentence");
        hooks.crewArrival = Rule("crewArrival");
        hooks.crewSentence = Rule("crewSentence");
        hooks.locationSentence = Rule("locationSentence");
        hooks.flushPendingOrders = [this](bool all)
        {
            EXPECT_TRUE(all);
            ++flushes;
        };
    }
    // Putting a default table back drops the lambdas before the members they use are gone, and
    // keeps one test's script from reaching the next test.
    ~RecordingRules() { GetVoiceTokenHooks() = VoiceTokenHooks(); }

    // Replaces whatever is left of the rule's script instead of adding to it; the answers are then
    // used front to back, one per question.
    void Answer(const std::string& rule, std::vector<VoiceResult> answers) { scripts[rule] = answers; }

    std::vector<Question> asked;
    std::map<std::string, std::vector<VoiceResult>> scripts;
    int32_t flushes = 0;

private:
    // The name is copied into the lambda because the argument is long gone when the rule is
    // finally asked.
    VoiceTokenHooks::Rule Rule(const std::string& name)
    {
        return [this, name](VoiceTokenQueue& queue, const VoiceToken& token)
        {
            // Logged before an answer is chosen, so a rule without a script shows up too. The
            // count includes the arriving token: a crew pushed behind one vehicle is logged with
            // 2.
            asked.push_back({name, token.mValue, queue.Count()});
            std::vector<VoiceResult>& script = scripts[name];
            if (script.empty())
                return VoiceResult::Pending;
            const VoiceResult answer = script.front();
            script.erase(script.begin());
            return answer;
        };
    }
};

// A token that counts its destruction.
class CountedToken : public VoiceToken
{
public:
    // The counter belongs to the test and must outlive the token, since the destructor writes
    // through this pointer.
    CountedToken(int32_t value, int32_t* deaths) : VoiceToken(kNumber, value), mDeaths(deaths) {}
    ~CountedToken() override { ++*mDeaths; }
    // Answering Pending lets this number wait even at the head, where a number made by Create
    // fails and empties the queue.
    VoiceResult Evaluate(VoiceTokenQueue&) override { return VoiceResult::Pending; }

private:
    int32_t* mDeaths;
};

std::vector<int32_t> KindsOf(const VoiceTokenQueue& queue)
{
    std::vector<int32_t> kinds;
    for (int32_t i = 0; i < queue.Count(); ++i)
        kinds.push_back(queue.GetToken(i)->mKind);
    return kinds;
}

} // namespace

// Kinds 1 to 7 are accepted, and 0 and 8 probe both edges. The caller owns the result of Create,
// hence the delete in the loop; the unique_ptr temporary below lives to the end of its full
// expression, long enough for the cast result to be compared.
TEST(VoiceToken, CreateGivesEachKindItsClassAndRefusesOthers)
{
    for (int32_t kind = 1; kind <= 7; ++kind)
    {
        VoiceToken* token = VoiceToken::Create(kind, 9);
        ASSERT_NE(token, nullptr) << kind;
        EXPECT_EQ(token->mKind, kind);
        EXPECT_EQ(token->mValue, 9);
        delete token;
    }
    EXPECT_NE(dynamic_cast<VoiceLocationToken*>(std::unique_ptr<VoiceToken>(VoiceToken::Create(6, 1)).get()),
              nullptr);
    EXPECT_EQ(VoiceToken::Create(0, 1), nullptr);
    EXPECT_EQ(VoiceToken::Create(8, 1), nullptr);
}

TEST(VoiceTokenQueue, WithoutRulesEveryRuleWaitsButNumbersAndCameraSlotsFailAtTheHead)
{
    VoiceTokenQueue queue;
    // word, letter, vehicle, crew and location heads wait
    for (int32_t kind : {1, 2, 4, 5, 6})
    {
        queue.Push(VoiceToken::Create(kind, 5));
        // A count of 1 shows that the head waited. The Clear after it makes the next kind a head
        // as well.
        EXPECT_EQ(queue.Count(), 1) << kind;
        queue.Clear();
    }
    // a number or a camera slot cannot begin a sentence
    for (int32_t kind : {3, 7})
    {
        queue.Push(VoiceToken::Create(kind, 2));
        // The push itself asks the head, so the queue is already empty here without a Clear.
        EXPECT_EQ(queue.Count(), 0) << kind;
    }
    // behind a head that waits they stay
    queue.Push(VoiceToken::Create(VoiceToken::kWord, VoiceToken::kCamera));
    queue.Push(VoiceToken::Create(VoiceToken::kCameraSlot, 2));
    queue.Push(VoiceToken::Create(VoiceToken::kNumber, 4));
    EXPECT_EQ(KindsOf(queue), (std::vector<int32_t>{1, 7, 3}));
    EXPECT_FALSE(queue.EvaluateHead());
    EXPECT_EQ(queue.Count(), 3);
}

// Each row puts a crew behind a waiting vehicle. In the second row the crew's arrival answers
// Pending, the vehicle at the head is asked and answers Done, and both tokens go, leaving 0; in
// the fourth the arrival's own Done empties the queue, and the vehicle's scripted answer is never
// used.
TEST(VoiceTokenQueue, PushAsksTheArrivalThenTheHeadAndEndsTheSentenceOnDoneOrFailed)
{
    struct Case
    {
        VoiceResult arrival;
        VoiceResult sentence;
        bool headAsked;
        int32_t left;
    };
    const Case cases[] = {
        {VoiceResult::Pending, VoiceResult::Pending, true, 2},
        {VoiceResult::Pending, VoiceResult::Done, true, 0},
        {VoiceResult::Pending, VoiceResult::Failed, true, 0},
        // an arrival that decides keeps the head from being asked
        {VoiceResult::Done, VoiceResult::Pending, false, 0},
        {VoiceResult::Failed, VoiceResult::Pending, false, 0},
        // NewSentence means nothing after the append: the tokens stay
        {VoiceResult::Pending, VoiceResult::NewSentence, true, 2},
    };
    for (const Case& c : cases)
    {
        // Built anew for each row, because a row whose arrival decides leaves its vehicleSentence
        // answer unused, and that would otherwise remain in the script.
        RecordingRules rules;
        VoiceTokenQueue queue;
        queue.Push(VoiceToken::Create(VoiceToken::kVehicle, 3));
        // Drops the questions raised by pushing the vehicle, so the log holds those of the crew
        // alone.
        rules.asked.clear();
        rules.Answer("crewArrival", {c.arrival});
        rules.Answer("vehicleSentence", {c.sentence});
        queue.Push(VoiceToken::Create(VoiceToken::kCrew, 7));
        std::vector<Question> expected{{"crewArrival", 7, 2}};
        if (c.headAsked)
            expected.push_back({"vehicleSentence", 3, 2});
        EXPECT_EQ(rules.asked, expected) << static_cast<int>(c.arrival) << static_cast<int>(c.sentence);
        EXPECT_EQ(queue.Count(), c.left);
    }
}

TEST(VoiceTokenQueue, TheFirstTokenIsItsOwnHead)
{
    RecordingRules rules;
    VoiceTokenQueue queue;
    rules.Answer("locationSentence", {VoiceResult::Done});
    queue.Push(VoiceToken::Create(VoiceToken::kLocation, 12));
    // a location has no arrival rule; as the head it is asked at once
    EXPECT_EQ(rules.asked, (std::vector<Question>{{"locationSentence", 12, 1}}));
    EXPECT_EQ(queue.Count(), 0);
}

// With two crews waiting, kGoHome first empties the queue and then stands alone, giving 1; with
// one crew waiting it joins it, giving 2. Three waiting tokens behave like two, so the exception
// is for exactly one.
TEST(VoiceTokenQueue, SelectGoHomeAndEmptyCarBeginAFreshSentenceUnlessExactlyOneTokenWaits)
{
    struct Case
    {
        int32_t word;
        int32_t waiting;
        int32_t countAfter;
    };
    const Case cases[] = {
        {VoiceToken::kGoHome, 0, 1},
        {VoiceToken::kGoHome, 1, 2},
        {VoiceToken::kGoHome, 2, 1},
        {VoiceToken::kGoHome, 3, 1},
        {VoiceToken::kSelect, 1, 2},
        {VoiceToken::kSelect, 2, 1},
        {VoiceToken::kEmptyCar, 1, 2},
        {VoiceToken::kEmptyCar, 2, 1},
        // other words never do
        {VoiceToken::kSend, 2, 3},
        {VoiceToken::kQuit, 0, 1},
    };
    for (const Case& c : cases)
    {
        VoiceTokenQueue queue;
        for (int32_t i = 0; i < c.waiting; ++i)
            queue.Push(VoiceToken::Create(VoiceToken::kCrew, i));
        queue.Push(VoiceToken::Create(VoiceToken::kWord, c.word));
        EXPECT_EQ(queue.Count(), c.countAfter) << c.word << " behind " << c.waiting;
        // The word must be the last token in either case: the older tokens are dropped before it
        // is added, not together with it.
        EXPECT_EQ(queue.GetToken(queue.Count() - 1)->mValue, c.word);
    }
}

TEST(VoiceTokenQueue, PushFrontSkipsTheSentenceStartAndAsksTheNewHead)
{
    RecordingRules rules;
    VoiceTokenQueue queue;
    queue.Push(VoiceToken::Create(VoiceToken::kCrew, 1));
    queue.Push(VoiceToken::Create(VoiceToken::kCrew, 2));
    rules.asked.clear();
    // select would empty a queue of two were it pushed at the back
    queue.PushFront(VoiceToken::Create(VoiceToken::kWord, VoiceToken::kSelect));
    EXPECT_EQ(KindsOf(queue), (std::vector<int32_t>{1, 5, 5}));
    // Both questions carry the new word's value and a count of 3: it went through its own arrival
    // first and was then asked again as the head.
    EXPECT_EQ(rules.asked, (std::vector<Question>{{"wordArrival", 2, 3}, {"wordSentence", 2, 3}}));
    // Only the sentence is scripted to fail, so the word's arrival still answers Pending and the
    // refusal comes from the head. All four tokens go.
    rules.Answer("wordSentence", {VoiceResult::Failed});
    queue.PushFront(VoiceToken::Create(VoiceToken::kWord, VoiceToken::kSend));
    EXPECT_EQ(queue.Count(), 0);
}

TEST(VoiceTokenQueue, AnArrivalThatEmptiesTheQueueLeavesNothingToAsk)
{
    // the letter's arrival puts a send-to word in front, which is refused
    // at its own arrival: the queue goes, the letter with it
    RecordingRules rules;
    VoiceTokenQueue queue;
    // Takes the place of the recording hook for this one rule, so it has to be set after
    // RecordingRules is built; the destructor of rules removes it again.
    GetVoiceTokenHooks().letterArrival = [&rules](VoiceTokenQueue& q, const VoiceToken& token)
    {
        // The token is read before PushFront, because that call empties the queue and deletes the
        // letter this reference points to.
        rules.asked.push_back({"letterArrival", token.mValue, q.Count()});
        q.PushFront(VoiceToken::Create(VoiceToken::kWord, VoiceToken::kSendTo));
        return VoiceResult::Pending;
    };
    rules.Answer("wordArrival", {VoiceResult::Failed});
    queue.Push(VoiceToken::Create(VoiceToken::kLetter, 2));
    EXPECT_EQ(queue.Count(), 0);
    // The log ends with the word's arrival. Although the letter's hook returned Pending, the outer
    // push finds no head and asks no sentence rule.
    EXPECT_EQ(rules.asked, (std::vector<Question>{{"letterArrival", 2, 1}, {"wordArrival", 11, 2}}));
    EXPECT_EQ(rules.flushes, 1);
}

TEST(VoiceTokenQueue, EvaluateHeadEndsOnlyADecidedSentence)
{
    RecordingRules rules;
    VoiceTokenQueue queue;
    EXPECT_FALSE(queue.EvaluateHead());
    queue.Push(VoiceToken::Create(VoiceToken::kVehicle, 4));
    // Forgets the questions from the push, so the final size of 2 counts one question for each of
    // the two EvaluateHead calls below and shows that no arrival rule is asked again.
    rules.asked.clear();
    rules.Answer("vehicleSentence", {VoiceResult::Pending, VoiceResult::Done});
    EXPECT_FALSE(queue.EvaluateHead());
    EXPECT_EQ(queue.Count(), 1);
    EXPECT_TRUE(queue.EvaluateHead());
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_EQ(rules.asked.size(), 2u);
}

TEST(VoiceTokenQueue, ClearDeletesEveryTokenAndTheSendToWordReleasesTheWaitingOrderOnce)
{
    RecordingRules rules;
    // Declared outside the inner block so that it is still there when the queue's end deletes the
    // last counted token.
    int32_t deaths = 0;
    {
        VoiceTokenQueue queue;
        queue.Push(VoiceToken::Create(VoiceToken::kWord, VoiceToken::kSendTo));
        queue.Push(new CountedToken(1, &deaths));
        queue.Push(new CountedToken(2, &deaths));
        EXPECT_EQ(rules.flushes, 0);
        queue.Clear();
        EXPECT_EQ(queue.Count(), 0);
        EXPECT_EQ(deaths, 2);
        EXPECT_EQ(rules.flushes, 1);
        queue.Clear();
        // Clearing an empty queue destroys no send-to word, so nothing more is released.
        EXPECT_EQ(rules.flushes, 1);

        // the queue's own end deletes what it holds
        queue.Push(new CountedToken(3, &deaths));
        // The order is swapped this time: the send-to word waits behind a number, and its
        // destruction must still release once, taking the count from 1 to 2.
        queue.Push(VoiceToken::Create(VoiceToken::kWord, VoiceToken::kSendTo));
    }
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(rules.flushes, 2);
    // other words release nothing
    delete VoiceToken::Create(VoiceToken::kWord, VoiceToken::kSend);
    EXPECT_EQ(rules.flushes, 2);
}

TEST(VoiceTokenQueue, GetTokenCountsFromTheHeadAndIsNullOutsideTheQueue)
{
    VoiceTokenQueue queue;
    queue.Push(VoiceToken::Create(VoiceToken::kWord, VoiceToken::kCamera));
    queue.Push(VoiceToken::Create(VoiceToken::kWord, VoiceToken::kSet));
    queue.Push(VoiceToken::Create(VoiceToken::kCameraSlot, 2));
    ASSERT_EQ(queue.Count(), 3);
    EXPECT_EQ(queue.GetToken(0)->mValue, VoiceToken::kCamera);
    EXPECT_EQ(queue.GetToken(1)->mValue, VoiceToken::kSet);
    EXPECT_EQ(queue.GetToken(2)->mKind, VoiceToken::kCameraSlot);
    EXPECT_EQ(queue.GetToken(3), nullptr);
    EXPECT_EQ(queue.GetToken(-1), nullptr);
    // A null push is ignored: it adds no empty slot, and the three waiting tokens stay.
    queue.Push(nullptr);
    EXPECT_EQ(queue.Count(), 3);
}
