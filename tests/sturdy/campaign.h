// Seeded runs of many inputs. Every input follows from the seed and its round alone, so a failure names both and is
// replayed with CORVANE_SEED and CORVANE_ROUND.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

using Random = std::mt19937_64;

// True under CORVANE_SOAK, the long run.
bool Soaking();

// The short count in ./test, and a long one under CORVANE_SOAK.
int Rounds(int shortRun, int soak = 100000);

// Takes a valid input apart in the ways that outside bytes come damaged: bits, lengths, counts, cuts, repeats, and
// tokens of the format in the wrong places.
class Mutator {
public:
    explicit Mutator(std::vector<std::string> tokens = {}) : tokens(std::move(tokens)) {}

    std::string Mutate(const std::vector<std::string>& corpus, Random& random) const;

private:
    void MutateOnce(std::string& bytes, const std::vector<std::string>& corpus, Random& random) const;

    std::vector<std::string> tokens;
};

// The tokens of XML and of the texts inside it.
const std::vector<std::string>& XmlTokens();

// A part of a campaign's rounds, so that processes side by side can run one campaign: shard `index` of `count` runs the
// rounds whose number leaves `index` when divided by `count`. A round's input follows from the seed and its number
// alone, so the shards together run the rounds that one process would.
struct Shard {
    int index = 0;
    int count = 1;
};

// How many shards the longest campaigns are run in under CORVANE_SOAK; each is a test of its own.
constexpr int kCampaignShards = 8;

// The rounds that the campaigns of this process run from now on.
void SetCampaignShard(Shard shard);

// The longest campaigns run as kCampaignShards tests, each with its share of the rounds, so that the long run of each
// takes an eighth of the time side by side.
template <class Base>
class Sharded : public Base, public testing::WithParamInterface<int> {
protected:
    Sharded() { SetCampaignShard({this->GetParam(), kCampaignShards}); }
    ~Sharded() override { SetCampaignShard({}); }
};

// Runs `check` on mutated inputs, with the heap checked now and then. A crash or a round that hangs prints the
// replay; a failing round stops the run.
void RunCampaign(const char* input, const std::vector<std::string>& corpus, const Mutator& mutator, int rounds,
                 const std::function<void(const std::string&)>& check);

// Runs `check` on inputs that it makes itself from the round's random numbers, with the same replay, heap checks and
// watchdog.
void RunCampaign(const char* input, int rounds, const std::function<void(Random&)>& check);

// Runs a campaign in batches of rounds, for a reference that answers many inputs at once: `gather` sees each round of
// a batch, `answer` then runs once for the batch, and `check` sees each of its rounds again, with the same random
// numbers; replays, heap checks and the watchdog as above, which leaves `answer` alone.
void RunBatchedCampaign(const char* input, int rounds, int batch, const std::function<void(Random&)>& gather,
                        const std::function<void()>& answer, const std::function<void(Random&)>& check);

// A seeded walk, whose steps build on each other: it is replayed whole, with CORVANE_SEED. Crashes, hangs and a
// damaged heap report as above.
class Walk {
public:
    Walk(const char* name, int steps);
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
    ~Walk();

    // Starts the next step; false once all are done, or after one failed.
    bool Next();
    bool Done() const { return step >= steps || stopped; }

    Random random;

private:
    int steps;
    int step = -1;
    bool stopped = false;
};
