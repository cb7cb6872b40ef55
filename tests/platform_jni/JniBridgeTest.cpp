// The JNI bridge inside a real JVM: Java host classes under the host's names (compiled at build
// time) call the client's native entry points, and the client's calls reach the Java statics
// with the exact string arrays. Skipped when the build found no JDK.
#include <gtest/gtest.h>

#ifndef TAVUAN_HAVE_JNI

TEST(JniBridge, NeedsAJdk) { GTEST_SKIP() << "no JDK was found when the build was configured; scripts/setup installs one"; }

#else

#include <jni.h>

#include "app/AndroidSysFun.h"
#include "app/AppData.h"
#include "app/HostEntryHandlers.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/engine/DirectorFixture.h"
#include "tests/platform/RecordingWebService.h"
#include "tests/support/TestSupport.h"

namespace {

// One VM per process (the JNI allows no second one), with the host classes on its class path.
JNIEnv* javaEnvironment() {
    // The lambda runs on the first call alone, and its result is kept even when it is null, so a
    // failed start fails each case at the assertion in SetUp instead of being tried again. A
    // JNIEnv is valid only on the thread that created the VM, so the cases have to run on that
    // thread.
    static JNIEnv* env = [] {
        // A JavaVMOption holds a bare char pointer, not a copy, so the text behind it has to
        // outlive the options; static storage gives it the life of the process.
        static std::string classPath = std::string("-Djava.class.path=") + TAVUAN_JNI_CLASSES;
        JavaVMOption options[2];
        options[0].optionString = classPath.data();
        options[1].optionString = const_cast<char*>("-Xrs");  // leave the process's signals alone
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // With JNI_FALSE an option the VM does not know makes the creation fail, rather than being
        // ignored.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* vm = nullptr;
        JNIEnv* created = nullptr;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&created), &args) != JNI_OK) return static_cast<JNIEnv*>(nullptr);
        // As on a device, the main activity's start loads the client's library (its static
        // initialiser), which makes the JNI bridge the client's host bridge.
        jclass activity = created->FindClass("com/androidqeMahjong/MIRU/AppActivity");
        // GetStaticFieldID initialises a class that is not yet initialised, so the static
        // initialiser has run by the time the field is read.
        jfieldID path = activity ? created->GetStaticFieldID(activity, "sdCardPath", "Ljava/lang/String;") : nullptr;
        // A null sdCardPath counts as a failed start, just as a missing class or field does.
        if (path == nullptr || created->GetStaticObjectField(activity, path) == nullptr) return static_cast<JNIEnv*>(nullptr);
        return created;
    }();
    return env;
}

// Each case works in one or both directions: scenario() enters the client from Java, and take()
// reads back what the client called in Java. The VM and its Java statics outlive the cases, so
// SetUp empties the record and TearDown clears a leftover exception.
class JniBridge : public enginetest::DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        env_ = javaEnvironment();
        ASSERT_NE(env_, nullptr) << "the JVM did not start";
        // Undone by the setHostEntries(nullptr) in TearDown.
        installHostEntryHandlers();
        scenario_ = env_->FindClass("com/androidqeMahjong/MIRU/HostScenario");
        ASSERT_NE(scenario_, nullptr);
        take();  // calls of an earlier case
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when env_ is still null. An
        // exception left pending would reach the next case through the shared VM, where few JNI
        // calls are allowed until it is cleared.
        if (env_ != nullptr && env_->ExceptionCheck()) {
            env_->ExceptionDescribe();
            env_->ExceptionClear();
            ADD_FAILURE() << "a Java exception was left pending";
        }
        platform::setHostEntries(nullptr);
        DirectorTest::TearDown();
    }

    // A Java string made by Java from UTF-8 bytes, independently of the bridge's conversion.
    jstring javaText(const std::string& utf8) {
        // NewStringUTF reads modified UTF-8, where 😀 is six bytes instead of four and the first
        // zero byte ends the text. The bytes therefore go into an array that Java's own String
        // constructor decodes; only the plain ASCII charset name is made with NewStringUTF.
        jbyteArray bytes = env_->NewByteArray(static_cast<jsize>(utf8.size()));
        env_->SetByteArrayRegion(bytes, 0, static_cast<jsize>(utf8.size()), reinterpret_cast<const jbyte*>(utf8.data()));
        jclass stringClass = env_->FindClass("java/lang/String");
        jmethodID make = env_->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V");
        return static_cast<jstring>(env_->NewObject(stringClass, make, bytes, env_->NewStringUTF("UTF-8")));
    }

    // The UTF-8 bytes Java makes of a string.
    std::string utf8Of(jstring text) {
        // A readable mark keeps a null apart from an empty string in the comparisons.
        if (text == nullptr) return "(null)";
        jclass stringClass = env_->FindClass("java/lang/String");
        jmethodID getBytes = env_->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
        auto bytes = static_cast<jbyteArray>(env_->CallObjectMethod(text, getBytes, env_->NewStringUTF("UTF-8")));
        // The array length counts UTF-8 bytes, not characters, so the string is sized first and
        // the region copied straight into its buffer.
        std::string out(static_cast<size_t>(env_->GetArrayLength(bytes)), '\0');
        env_->GetByteArrayRegion(bytes, 0, static_cast<jsize>(out.size()), reinterpret_cast<jbyte*>(out.data()));
        return out;
    }

    // HostScenario.<method>(String...) with texts (nothing for a null).
    void scenario(const char* method, const std::vector<std::optional<std::string>>& texts) {
        // Each text is a String parameter of its own, not an element of one array: two texts look
        // up "(Ljava/lang/String;Ljava/lang/String;)V" and none "()V". The Java method must have
        // exactly that many parameters.
        std::string signature = "(";
        std::vector<jvalue> values;
        for (const auto& text : texts) {
            signature += "Ljava/lang/String;";
            jvalue value;
            value.l = text ? javaText(*text) : nullptr;
            values.push_back(value);
        }
        signature += ")V";
        jmethodID id = env_->GetStaticMethodID(scenario_, method, signature.c_str());
        // A failed assertion returns from this helper only; the calling case goes on to its own
        // expectations.
        ASSERT_NE(id, nullptr) << method;
        // The A variant takes its arguments as a jvalue array, which is needed because their
        // number is known only at run time.
        env_->CallStaticVoidMethodA(scenario_, id, values.data());
        ASSERT_FALSE(env_->ExceptionCheck()) << method;
    }

    // Every static call the client made since the last take: method name, then the array.
    std::vector<std::vector<std::string>> take() {
        jclass calls = env_->FindClass("com/androidqeMahjong/MIRU/HostCalls");
        jmethodID takeId = env_->GetStaticMethodID(calls, "take", "()[[Ljava/lang/String;");
        auto all = static_cast<jobjectArray>(env_->CallStaticObjectMethod(calls, takeId));
        std::vector<std::vector<std::string>> out;
        for (jsize i = 0; i < env_->GetArrayLength(all); ++i) {
            auto entry = static_cast<jobjectArray>(env_->GetObjectArrayElement(all, i));
            std::vector<std::string> texts;
            // Elements pass through utf8Of, so a null argument shows as "(null)" and keeps its
            // place in the array.
            for (jsize k = 0; k < env_->GetArrayLength(entry); ++k) {
                texts.push_back(utf8Of(static_cast<jstring>(env_->GetObjectArrayElement(entry, k))));
            }
            out.push_back(texts);
        }
        return out;
    }

    JNIEnv* env_ = nullptr;
    jclass scenario_ = nullptr;
};

TEST_F(JniBridge, DeviceDescriptionArrivesAndANullPhoneIPKeepsTheStoredOne) {
    AppData* data = AppData::GetInstance();
    // A known address is stored first, so that the null sent as the fourth text can be seen to
    // leave it alone. The phone name mixes Chinese characters with one outside the basic plane,
    // which crosses the bridge as a surrogate pair.
    data->setPhoneIP("10.0.0.9");
    scenario("describeDevice", {std::string("3.0.1"), std::string("Android 14"), std::string("小米 11 😀"), std::nullopt});
    EXPECT_EQ(data->getAppVersion(), "3.0.1");
    EXPECT_EQ(data->getSystemVersion(), "Android 14");
    EXPECT_EQ(data->getPhoneName(), "小米 11 😀");
    EXPECT_EQ(data->getPhoneIP(), "10.0.0.9");
}

TEST_F(JniBridge, OnlyTheConfigTextOneMarksAnAppInstalled) {
    AppData* data = AppData::GetInstance();
    // The texts stand for WX, DT and ZFB in that order. "true" does not count as installed, and
    // for DT and ZFB the one text decides both the install and the support flag.
    scenario("reportApps", {std::string("0"), std::string("true"), std::string("1")});
    EXPECT_FALSE(data->getIsWXInstall());
    EXPECT_FALSE(data->getIsDTInstall());
    EXPECT_FALSE(data->getIsDTSupport());
    EXPECT_TRUE(data->getIsZFBInstall());
    EXPECT_TRUE(data->getIsZFBSupport());
    // A report overwrites the earlier one: the null turns ZFB off again although the previous call
    // had turned it on.
    scenario("reportApps", {std::string("1"), std::string("1"), std::nullopt});
    EXPECT_TRUE(data->getIsWXInstall());
    EXPECT_TRUE(data->getIsDTInstall());
    EXPECT_FALSE(data->getIsZFBInstall());
}

TEST_F(JniBridge, TheClientCallsTheJavaStaticsWithTheExactArrays) {
    AndroidSysFun* host = AndroidSysFun::GetInstance();
    host->showProgressDialog("正在进入房间…");
    host->shareLinkToDingTalk("113", "2", "房间号:123456", "四人局 8 局", "http://127.0.0.1/i.png", "http://127.0.0.1/r?roomid=123456");
    host->shareImageToZFB("113", "1", "/sdcard/shot.jpg");  // the host has no such method
    host->shareImageToDingTalk("113", "1", "/sdcard/shot.jpg");
    host->shareLinkToZFB("113", "2", "t", "", "i", "u");
    host->pay({"2", "1", "wx-prepay-77"});
    host->closeProgressDialog();
    host->loginWX();
    EXPECT_EQ(host->getSDCardPath(), "/storage/emulated/0");
    // Nine calls went out and eight entries come back, in call order, since shareImageToZFB leaves
    // none. The empty text of ShareLinkToZFB keeps its place as an empty element, and both dialog
    // calls end in the same two fixed texts.
    const std::vector<std::vector<std::string>> expected = {
        {"showProgressDialog", "正在进入房间…", "0.01", "11"},
        {"ShareLinkToDingTalk", "113", "2", "房间号:123456", "四人局 8 局", "http://127.0.0.1/i.png",
         "http://127.0.0.1/r?roomid=123456"},
        {"ShareImageToDingTalk", "113", "1", "/sdcard/shot.jpg"},
        {"ShareLinkToZFB", "113", "2", "t", "", "i", "u"},
        {"Pay", "2", "1", "wx-prepay-77"},
        {"closeProgressDialog", "3", "0.01", "11"},
        {"LoginWX"},
        {"getSDCardPath"},
    };
    EXPECT_EQ(take(), expected);
}

TEST_F(JniBridge, AnExceptionOfTheHostIsLoggedAndCleared) {
    testsupport::LogCapture log;
    AndroidSysFun::GetInstance()->pay({"throw"});
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_TRUE(log.contains("host: com/androidqeMahjong/MIRU/JniPayHelper.Pay threw"));
    // A second call shows that the bridge is still usable after the exception; the record below
    // holds both calls, the throwing one included.
    AndroidSysFun::GetInstance()->closeProgressDialog();
    EXPECT_EQ(take(), (std::vector<std::vector<std::string>>{{"Pay", "throw"}, {"closeProgressDialog", "3", "0.01", "11"}}));
}

TEST_F(JniBridge, AuthorisationSignsInWithTheCodeJavaHandsOut) {
    platformtest::RecordingWebService service;
    AppData::GetInstance()->setWebServiceRequests(&service);
    scenario("wechatAuthorised", {std::string("0a1B-码-😀")});
    testsupport::LogCapture log;
    scenario("wechatAuthorised", {std::nullopt});
    // The session holds a bare pointer to the local service, so it is taken back before the
    // assertion below can leave the case.
    AppData::GetInstance()->setWebServiceRequests(nullptr);
    // Two authorisations came in but one request went out: the null code stops before the web
    // service and is only logged.
    ASSERT_EQ(service.calls.size(), 1u);
    EXPECT_EQ(service.calls[0].method, "UserLoginWithWX");
    EXPECT_EQ(service.calls[0].params.back().second, "0a1B-码-😀");
    EXPECT_TRUE(log.contains("the host gave no authorisation code"));
}

TEST_F(JniBridge, LinksPurchasesMissingWeChatAndTheWebViewBackKey) {
    AppData* data = AppData::GetInstance();
    scenario("openLink", {std::string("654321")});
    EXPECT_EQ(data->GetURLScheme(), "654321");
    data->ClearUrlScheme();

    data->getUserData()->lRoomCard = 1;
    // scenario() can pass strings only, so the boolean method is looked up and called by hand.
    jmethodID purchase = env_->GetStaticMethodID(scenario_, "purchaseCompleted", "(Z)V");
    for (jboolean throughWeChat : {JNI_FALSE, JNI_TRUE}) {
        data->SetChargeAddRoomCard(10);
        env_->CallStaticVoidMethod(scenario_, purchase, throughWeChat);
    }
    // Both ways of paying credit the pending amount: 1 + 10 + 10 = 21.
    EXPECT_EQ(data->getUserData()->lRoomCard, 21);

    testsupport::LogCapture log;
    scenario("wechatMissing", {});
    // One report from Java leads to the same prompt twice.
    EXPECT_EQ(log.count("prompt: 请您先安装微信！"), 2u);

    scenario("lifecycle", {});  // the engine's own lifecycle does the work: nothing happens here

    // The back key needs a second scene to leave: the pushed one makes the depth 2, and the key
    // brings it down to 1. A frame is stepped after the push and again after the key, before the
    // depth is read.
    director()->runWithScene(engine::Scene::create());
    director()->pushScene(engine::Scene::create());
    director()->stepFrames(1);
    scenario("webPageBack", {});
    director()->stepFrames(1);
    EXPECT_EQ(director()->getSceneStackDepth(), 1u);
}

}  // namespace

#endif
