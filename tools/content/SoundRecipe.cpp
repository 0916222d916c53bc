/*
 * Parses the text of a sound recipe into its length, loop flag and layers. The text is split into
 * lines, and a field reader made for one line hands out words and numbers and puts the file name
 * and line number before its errors. The first word picks the statement; for a layer, the
 * remaining words are read as keys that take their own values. Faults end the parse with
 * ContentError, so no partly read recipe is returned.
 */
#include "SoundRecipe.h"

#include "ContentError.h"

#include <fstream>
#include <map>
#include <sstream>

namespace {

// Bounds the memory of a rendering: 60 s at 44100 Hz is 2,646,000 samples.
constexpr double MAX_LENGTH_SECONDS = 60.0;

// Doubles as the list of statements that start a layer, so a wave added here is accepted by the
// parser at once.
const std::map<std::string, SoundLayer::Wave> WAVES = {{"sine", SoundLayer::Wave::Sine},
                                                       {"triangle", SoundLayer::Wave::Triangle},
                                                       {"square", SoundLayer::Wave::Square},
                                                       {"saw", SoundLayer::Wave::Saw},
                                                       {"noise", SoundLayer::Wave::Noise}};

// Hands out one line's fields in order. Reading past the end throws for a required number, but
// gives false or the fallback for a word or an optional number.
class LineReader {
  public:
    LineReader(const std::string& line, std::string where) : fields(line), where(std::move(where)) {}

    bool word(std::string& out) { return bool(fields >> out); }

    double number() {
        std::string field;
        if (!(fields >> field)) {
            throw ContentError(where + "a number is missing");
        }
        return parseNumber(field);
    }

    // The next field when it is a number; the fallback otherwise (the field is then left for the next key).
    double optionalNumber(double fallback) {
        // Remembered so that a field that is no number can be given back: in "freq 440 amp 0.5"
        // the try for a second frequency reads "amp", which must still be there as the next key.
        const std::streampos position = fields.tellg();
        std::string field;
        if (!(fields >> field) || !isNumber(field)) {
            // The flags of a failed read have to go first, because seeking does nothing on a
            // failed stream.
            fields.clear();
            fields.seekg(position);
            return fallback;
        }
        return parseNumber(field);
    }

    double positive() {
        const double value = number();
        // Zero is refused too: start frequencies, start cutoffs and the resonance are divisors in
        // the synthesiser, and a duration of 0 would mean "to the end" there.
        if (value <= 0.0) {
            throw ContentError(where + "a positive number is needed");
        }
        return value;
    }

    const std::string& location() const { return where; }

  private:
    static bool isNumber(const std::string& field) {
        try {
            size_t used = 0;
            std::stod(field, &used);
            // The whole field must be used up, so "12x" is no number although its first two
            // characters convert. A value out of range throws and also counts as no number.
            return used == field.size();
        } catch (const std::exception&) {
            return false;
        }
    }

    double parseNumber(const std::string& field) const {
        if (!isNumber(field)) {
            throw ContentError(where + "'" + field + "' is not a number");
        }
        return std::stod(field);
    }

    std::istringstream fields;
    std::string where;
};

// Stores the values of one key in the layer. A repeated key overwrites the earlier value, except
// that harmonics are appended. The three filter keys share one filter, so the last one on the line
// decides.
void readLayerKey(LineReader& in, const std::string& key, SoundLayer& layer) {
    if (key == "at") {
        layer.start = in.number();
    } else if (key == "dur") {
        layer.duration = in.positive();
    } else if (key == "freq") {
        layer.frequency = in.positive();
        // Without a second number the end equals the start and the pitch holds; the default end of
        // 440 would make it glide.
        layer.frequencyEnd = in.optionalNumber(layer.frequency);
    } else if (key == "amp") {
        layer.amplitude = in.number();
    } else if (key == "attack") {
        layer.attack = in.number();
    } else if (key == "release") {
        layer.release = in.number();
    } else if (key == "decay") {
        layer.decay = in.number();
    } else if (key == "vibrato") {
        layer.vibratoRate = in.number();
        layer.vibratoSemitones = in.number();
    } else if (key == "tremolo") {
        layer.tremoloRate = in.number();
        layer.tremoloDepth = in.number();
    } else if (key == "lowpass" || key == "highpass") {
        layer.filter = key == "lowpass" ? SoundLayer::Filter::LowPass : SoundLayer::Filter::HighPass;
        layer.cutoff = in.positive();
        layer.cutoffEnd = in.optionalNumber(layer.cutoff);
    } else if (key == "bandpass") {
        layer.filter = SoundLayer::Filter::BandPass;
        // The cutoff of a band-pass does not move; its second number is the resonance.
        layer.cutoff = layer.cutoffEnd = in.positive();
        layer.resonance = in.positive();
    } else if (key == "harmonics") {
        // The fallback -1e9 marks the end of the list: reading stops at the first field that is no
        // number, which stays for the next key.
        for (double a = in.optionalNumber(-1e9); a > -1e9; a = in.optionalNumber(-1e9)) {
            layer.harmonics.push_back(a);
        }
    } else if (key == "fm") {
        layer.fmRatio = in.positive();
        layer.fmIndex = in.number();
    } else if (key == "repeat") {
        // A fraction is cut off, so 2.7 gives 2 copies. "repeat 3 0.1 2" plays at 0, 0.1 and 0.2 s
        // after the start, raised by 0, 2 and 4 semitones.
        layer.repeatCount = int(in.positive());
        layer.repeatInterval = in.number();
        layer.repeatSemitones = in.optionalNumber(0.0);
    } else if (key == "seed") {
        layer.seed = uint32_t(in.positive());
    } else {
        throw ContentError(in.location() + "unknown key '" + key + "'");
    }
}

} // namespace

SoundRecipe SoundRecipe::parse(const std::string& text, const std::string& fileName) {
    SoundRecipe recipe;
    std::istringstream lines(text);
    std::string line;
    for (int lineNumber = 1; std::getline(lines, line); ++lineNumber) {
        const size_t hash = line.find('#');
        // Everything from the '#' on is dropped before the fields are read.
        LineReader in(hash == std::string::npos ? line : line.substr(0, hash),
                      fileName + ":" + std::to_string(lineNumber) + ": ");
        std::string statement;
        // A blank line or one holding just a comment has no first word.
        if (!in.word(statement)) {
            continue;
        }
        if (statement == "length") {
            recipe.length = in.positive();
            if (recipe.length > MAX_LENGTH_SECONDS) {
                throw ContentError(in.location() + "longer than a minute");
            }
        } else if (statement == "loop") {
            recipe.bLoop = true;
        } else if (WAVES.contains(statement)) {
            SoundLayer layer;
            layer.wave = WAVES.at(statement);
            // Numbered from 1 by position, so noise layers without a seed of their own differ from
            // one another. Set before the keys are read, so that "seed" can replace it.
            layer.seed = uint32_t(recipe.layers.size() + 1);
            for (std::string key; in.word(key);) {
                readLayerKey(in, key, layer);
            }
            recipe.layers.push_back(layer);
        } else {
            throw ContentError(in.location() + "unknown statement '" + statement + "'");
        }
    }
    // The length is still 0 when no statement set it.
    if (recipe.length <= 0.0) {
        throw ContentError(fileName + ": no length");
    }
    return recipe;
}

SoundRecipe SoundRecipe::readFile(const std::string& path) {
    // Binary mode leaves line ends as they are; a carriage return before the newline counts as
    // white space between fields.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw ContentError(path + ": cannot be read");
    }
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str(), path);
}
