#include <gtest/gtest.h>

#include <string>

#include "Quorvi/transcription/TranscriptionClient.h"
#include "tests/fakes/FakeHttpTransport.h"
#include "tests/fakes/VirtualScheduler.h"
#include "tests/support/Waiting.h"

namespace quorvi::test {
namespace {

const TranscriptionOptions english{DictationLanguage::english, TranscriptionModel::fourO, ""};
const Bytes someAudio{0, 13, 10, 255, '-', '-'};
const std::string service = "https://speech.example";

std::string header(const HttpRequest& request, const std::string& name) {
    for (const auto& [key, value] : request.headers)
        if (key == name) return value;
    return "(none)";
}

std::string boundary(const HttpRequest& request) {
    const std::string prefix = "multipart/form-data; boundary=";
    const auto type = header(request, "Content-Type");
    EXPECT_EQ(type.substr(0, prefix.size()), prefix);
    return type.substr(prefix.size());
}

std::string text(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

std::string sentenceWhenRequesting(const Bytes& audio, const std::string& key) {
    try {
        TranscriptionClient::request(audio, key, english, service);
    } catch (const QuorviError& error) {
        return error.what();
    }
    return "(sent)";
}

TEST(TranscriptionRequest, BodyHoldsExactlyTheFormOfTheService) {
    const auto request = TranscriptionClient::request(someAudio, "sk-key", english, service);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, "https://speech.example/v1/audio/transcriptions");
    EXPECT_EQ(header(request, "Authorization"), "Bearer sk-key");
    EXPECT_EQ(request.headers.size(), 2u);
    const auto b = boundary(request);
    EXPECT_EQ(b.size(), 43u);
    EXPECT_NE(b, boundary(TranscriptionClient::request(someAudio, "sk-key", english, service)));
    const std::string disposition = "\r\nContent-Disposition: form-data; name=\"";
    EXPECT_EQ(text(request.body),
              "--" + b + disposition + "model\"\r\n\r\ngpt-4o-transcribe\r\n" +        //
                  "--" + b + disposition + "response_format\"\r\n\r\njson\r\n" +       //
                  "--" + b + disposition + "language\"\r\n\r\nen\r\n" +                //
                  "--" + b + disposition + "prompt\"\r\n\r\n" +                        //
                  "English dictation with punctuation.\r\n" +                          //
                  "--" + b + disposition + "file\"; filename=\"dictation.m4a\"\r\n" +  //
                  "Content-Type: audio/mp4\r\n\r\n" + text(someAudio) + "\r\n" +       //
                  "--" + b + "--\r\n");
}

TEST(TranscriptionRequest, KeyIsCheckedBeforeTheAudioAndTheAudioByItsSize) {
    const std::string noKey = "Add your OpenAI API key in Settings.";
    const std::string badSize =
        "This recording is empty or too large. Please record a shorter dictation.";
    EXPECT_EQ(sentenceWhenRequesting({}, " \n\t"), noKey);
    EXPECT_EQ(sentenceWhenRequesting({}, "sk-key"), badSize);
    EXPECT_EQ(sentenceWhenRequesting(Bytes(24'000'000), "sk-key"), badSize);
    EXPECT_EQ(sentenceWhenRequesting(Bytes(23'999'999), "sk-key"), "(sent)");
}

class TranscriptionClientTest : public testing::Test {
protected:
    Task<std::string> transcribe(std::stop_token stop = {}) {
        return client.transcribe(someAudio, "sk-key", english, stop);
    }
    // The text, or the sentence of the failure after "!".
    std::string outcomeOf(int status, const std::string& body) {
        transport.status = status;
        transport.body = body;
        const Running<std::string> running(transcribe());
        scheduler.advance(transport.answersAfter);
        return running.value().value_or("!" + running.failure());
    }

    VirtualScheduler scheduler;
    FakeHttpTransport transport{scheduler};
    TranscriptionClient client{transport, service};
};

TEST_F(TranscriptionClientTest, EveryAnswerBecomesItsTextOrItsSentence) {
    const std::string project =
        "!This API project cannot use the selected model. Try GPT-4o Transcribe in Settings.";
    const std::string unavailable =
        "!The transcription service is temporarily unavailable. Please try again.";
    const auto generic = [](const std::string& status) {
        return "!Transcription failed (HTTP " + status + "). Check your model and try again.";
    };
    const std::string body = R"({"text": "Hello."})";
    const struct {
        int status;
        std::string expected;
    } rows[] = {
        {200, "Hello."},
        {299, "Hello."},
        {0, "!The transcription service returned no response."},
        {302, generic("302")},
        {401, "!Your API key was rejected. Replace it in Settings."},
        {403, project},
        {404, project},
        {413, "!The recording is too large. Try a shorter dictation."},
        {429,
         "!The API is rate limited or has no remaining credit. Check your OpenAI API billing and "
         "try again."},
        {500, unavailable},
        {599, unavailable},
        {600, generic("600")},
    };
    for (const auto& row : rows) EXPECT_EQ(outcomeOf(row.status, body), row.expected) << row.status;
}

TEST_F(TranscriptionClientTest, OnlyAWellFormedObjectWithATextIsRead) {
    const std::string unreadable = "!The transcription service returned an unreadable result.";
    const std::string silent = "!No speech was recognized. Try again closer to the microphone.";
    const struct {
        const char* name;
        std::string body;
        std::string expected;
    } rows[] = {
        {"trimmed", R"({"text": "  Καλημέρα, world.\n"})", "Καλημέρα, world."},
        {"escapes", R"({"text": "a\u00e9\ud83d\ude00\"b"})", "aé😀\"b"},
        {"other members", R"({"a":{"text":1},"text":"x","b":[{"text":"y"}]})", "x"},
        {"spaces", R"({"text": " \u00a0\n"})", silent},
        {"empty text", R"({"text": ""})", silent},
        {"number", R"({"text": 5})", unreadable},
        {"null", R"({"text": null})", unreadable},
        {"list", R"({"text": ["x"]})", unreadable},
        {"object", R"({"text": {"text": "x"}})", unreadable},
        {"no text", R"({"Text": "x"})", unreadable},
        {"text only inside", R"({"a": {"text": "x"}})", unreadable},
        {"outer list", R"([{"text": "x"}])", unreadable},
        {"bare string", R"("text")", unreadable},
        {"empty body", "", unreadable},
        {"page", "<html></html>", unreadable},
        {"cut off", R"({"text": "x")", unreadable},
        {"trailing garbage", R"({"text": "x"} y)", unreadable},
        {"after a zero byte", std::string(R"({"text": "x"})") + '\0' + "y", unreadable},
        {"malformed bytes", "{\"text\": \"x\xff\"}", unreadable},
        {"lone surrogate", R"({"text": "\ud83d"})", unreadable},
        {"endless nesting", R"({"text": "x", "a": )" + std::string(3'000'000, '['), unreadable},
    };
    for (const auto& row : rows) EXPECT_EQ(outcomeOf(200, row.body), row.expected) << row.name;
}

TEST_F(TranscriptionClientTest, ATransportsFailureIsPassedOnAndACancellationIsNone) {
    transport.failure = "The speech service could not be reached.";
    EXPECT_EQ(outcomeOf(200, ""), "!The speech service could not be reached.");
    transport.failure.reset();
    transport.status = 401;
    // Also when the answer, even a refusal, arrives all the same.
    for (const bool deaf : {false, true}) {
        transport.deaf = deaf;
        std::stop_source stop;
        const Running<std::string> running(transcribe(stop.get_token()));
        stop.request_stop();
        EXPECT_FALSE(running.ended()) << "resumed inside request_stop()";
        scheduler.advance(transport.answersAfter);
        EXPECT_TRUE(running.cancelled()) << deaf;
    }
}

TEST_F(TranscriptionClientTest, ConnectionIsOpenedToTheSameHostWithoutTheKey) {
    client.openConnection();
    EXPECT_EQ(transport.opened, std::vector<std::string>{"https://speech.example/"});
    EXPECT_TRUE(transport.requests.empty());
}

TEST(ServiceAddress, OnlyUnambiguousAddressesAreAccepted) {
    const std::string invalid = "not valid";
    const std::string plain = "encrypted";
    const struct {
        const char* configured;
        std::string expected;  // the address, or a part of the sentence
    } rows[] = {
        {"", "https://api.openai.com"},
        {"  ", "https://api.openai.com"},
        {"https://Speech.Example", "https://speech.example"},
        {" HTTPS://speech.example:8443/ ", "https://speech.example:8443"},
        {"https://[2001:db8::1]:443", "https://[2001:db8::1]:443"},
        {"http://localhost:8080", "http://localhost:8080"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://127.255.3.4", "http://127.255.3.4"},
        {"http://[::1]:8080", "http://[::1]:8080"},
        {"http://speech.example", plain},
        {"http://192.168.1.5:8080", plain},
        {"http://0.0.0.0", plain},
        {"http://127.0.0.1.example", plain},
        {"http://localhost.example", plain},
        {"http://127.1", plain},
        {"http://127.0.0.256", plain},
        {"http://0177.0.0.1", plain},
        {"http://[::2]", plain},
        {"http://127.0.0.1@evil.example", invalid},
        {"https://user:secret@speech.example", invalid},
        {"https://speech.example/v1", invalid},
        {"https://speech.example//", invalid},
        {"https://speech.example?x=1", invalid},
        {"https://speech.example#x", invalid},
        {"https://speech.example\\@evil", invalid},
        {"https://speech example", invalid},
        {"https://speech.example:0", invalid},
        {"https://speech.example:65536", invalid},
        {"https://speech.example:", invalid},
        {"https://speech.example:80:80", invalid},
        {"https://", invalid},
        {"https:///", invalid},
        {"https://[::1", invalid},
        {"https://%6cocalhost", invalid},
        {"ftp://speech.example", invalid},
        {"speech.example", invalid},
    };
    for (const auto& row : rows) {
        try {
            EXPECT_EQ(serviceAddress(row.configured), row.expected) << row.configured;
        } catch (const QuorviError& error) {
            EXPECT_NE(std::string(error.what()).find(row.expected), std::string::npos)
                << row.configured << ": " << error.what();
        }
    }
}

}  // namespace
}  // namespace quorvi::test
