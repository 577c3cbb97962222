#include <gtest/gtest.h>

#include <string>

#include "Quorvi/transcription/TranscriptionClient.h"
#include "tests/fakes/FakeHttpTransport.h"
#include "tests/fakes/PrintedMessage.h"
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
    const auto refusal = [](std::size_t size, const std::string& key) {
        try {
            TranscriptionClient::request(Bytes(size), key, english, service);
        } catch (const QuorviError& error) {
            return error.sentence();
        }
        return Message();
    };
    EXPECT_EQ(refusal(0, " \n\t"), say::addApiKey());
    EXPECT_EQ(refusal(0, "sk-key"), say::recordingEmptyOrTooLarge());
    EXPECT_EQ(refusal(24'000'000, "sk-key"), say::recordingEmptyOrTooLarge());
    EXPECT_EQ(refusal(23'999'999, "sk-key"), Message());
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

TEST_F(TranscriptionClientTest, EveryStatusHasItsSentence) {
    const std::pair<int, Message> rows[] = {
        {0, say::serviceNoResponse()},    {302, say::transcriptionFailed(302)},
        {401, say::apiKeyRejected()},     {403, say::modelNotAvailable()},
        {404, say::modelNotAvailable()},  {413, say::recordingTooLarge()},
        {429, say::rateLimited()},        {500, say::serviceUnavailable()},
        {599, say::serviceUnavailable()}, {600, say::transcriptionFailed(600)}};
    for (const auto& [status, message] : rows)
        EXPECT_EQ(outcomeOf(status, R"({"text": "Hello."})"), "!" + message.english());
    EXPECT_EQ(outcomeOf(299, R"({"text": "Hello."})"), "Hello.");
}

TEST_F(TranscriptionClientTest, OnlyAWellFormedObjectWithATextIsRead) {
    const std::pair<const char*, const char*> texts[] = {
        {R"({"text": "  Καλημέρα, world.\n"})", "Καλημέρα, world."},
        {R"({"text": "a\u00e9\ud83d\ude00\"b"})", "aé😀\"b"},
        {R"({"a":{"text":1},"text":"x","b":[{"text":"y"}]})", "x"}};
    for (const auto& [body, text] : texts) EXPECT_EQ(outcomeOf(200, body), text);
    EXPECT_EQ(outcomeOf(200, R"({"text": "a \udc00 b \u0000 c"})"),
              "a \uFFFD\uFFFD\uFFFD b \uFFFD c");
    std::string marks = "a";
    for (int i = 0; i < 15; ++i) marks += "\u0301\u0316";
    EXPECT_EQ(outcomeOf(200, R"({"text": ")" + marks + R"(\u0301\u0316b"})"), marks + "b");
    EXPECT_EQ(outcomeOf(200, R"({"text": ")" + std::string(300'000, 'a') + "\"}"),
              "!" + say::serviceAnswerTooLarge().english());
    for (const char* body : {R"({"text": " \u00a0\n"})", R"({"text": ""})"})
        EXPECT_EQ(outcomeOf(200, body), "!" + say::noSpeechRecognized().english()) << body;
    const std::string unreadable[] = {R"({"text": 5})",
                                      R"({"text": {"text": "x"}})",
                                      R"({"a": {"text": "x"}})",
                                      R"([{"text": "x"}])",
                                      "",
                                      "<html></html>",
                                      R"({"text": "x"} y)",
                                      "{\"text\": \"x\xff\"}",
                                      R"({"text": "x", "a": )" + std::string(200'000, '[')};
    for (const auto& body : unreadable)
        EXPECT_EQ(outcomeOf(200, body), "!" + say::serviceUnreadable().english())
            << body.substr(0, 40);
}

TEST_F(TranscriptionClientTest, FailuresAndCancellationsArePassedOn) {
    transport.failure = say::requestFailed("reason");
    EXPECT_EQ(outcomeOf(200, ""), "!" + transport.failure->english());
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
    const std::pair<const char*, const char*> valid[] = {
        {"", "https://api.openai.com"},
        {"  ", "https://api.openai.com"},
        {"https://Speech.Example", "https://speech.example"},
        {" HTTPS://speech.example:8443/ ", "https://speech.example:8443"},
        {"https://[2001:db8::1]:443", "https://[2001:db8::1]:443"},
        {"http://localhost:8080", "http://localhost:8080"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://127.255.3.4", "http://127.255.3.4"},
        {"http://[::1]:8080", "http://[::1]:8080"}};
    for (const auto& [configured, address] : valid)
        EXPECT_EQ(serviceAddress(configured), address) << configured;

    const auto refusal = [](const char* configured) -> std::string {
        try {
            return serviceAddress(configured);
        } catch (const QuorviError& error) {
            return error.what();
        }
    };
    for (const char* plain :
         {"http://speech.example", "http://192.168.1.5:8080", "http://0.0.0.0",
          "http://127.0.0.1.example", "http://localhost.example", "http://127.1",
          "http://127.0.0.256", "http://0177.0.0.1", "http://[::2]"})
        EXPECT_EQ(refusal(plain), say::serviceAddressNotEncrypted().english()) << plain;
    for (const char* invalid :
         {"http://127.0.0.1@evil.example", "https://user:secret@speech.example",
          "https://speech.example/v1", "https://speech.example//", "https://speech.example?x=1",
          "https://speech.example#x", "https://speech.example\\@evil", "https://speech example",
          "https://speech.example:0", "https://speech.example:65536",
          "https://speech.example:", "https://speech.example:80:80", "https://", "https:///",
          "https://[::1", "https://%6cocalhost", "ftp://speech.example", "speech.example"})
        EXPECT_EQ(refusal(invalid), say::serviceAddressInvalid().english()) << invalid;
}

}  // namespace
}  // namespace quorvi::test
