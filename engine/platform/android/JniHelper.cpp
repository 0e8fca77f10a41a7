#include "engine/platform/android/JniHelper.h"

#include "engine/base/Log.h"

namespace engine {

namespace {

JavaVM* storedVM = nullptr;

// The exception's toString(), or its absence when even that fails.
std::string describe(JNIEnv* env, jthrowable exception) {
    jclass throwableClass = env->GetObjectClass(exception);
    jmethodID toString = env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;");
    env->DeleteLocalRef(throwableClass);
    auto text = toString ? static_cast<jstring>(env->CallObjectMethod(exception, toString)) : nullptr;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "(no description)";
    }
    std::string description = JniHelper::toStdString(env, text);
    env->DeleteLocalRef(text);
    return description;
}

} // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    storedVM = vm;
}

JavaVM* JniHelper::javaVM() {
    return storedVM;
}

JNIEnv* JniHelper::env() {
    if (!storedVM) {
        return nullptr;
    }
    void* env = nullptr;
    const jint status = storedVM->GetEnv(&env, JNI_VERSION_1_4);
    if (status == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    if (status == JNI_EDETACHED &&
        storedVM->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    return nullptr;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    JNIEnv* jniEnv = env();
    if (!jniEnv) {
        return false;
    }
    jclass classID = jniEnv->FindClass(className);
    if (!classID) {
        clearPendingException(jniEnv);
        return false;
    }
    jmethodID methodID = jniEnv->GetStaticMethodID(classID, methodName, signature);
    if (!methodID) {
        clearPendingException(jniEnv);
        jniEnv->DeleteLocalRef(classID);
        return false;
    }
    info = {jniEnv, classID, methodID};
    return true;
}

bool JniHelper::getMethodInfo(JniMethodInfo& info, jobject object, const char* methodName,
                              const char* signature) {
    JNIEnv* jniEnv = env();
    if (!jniEnv || !object) {
        return false;
    }
    jclass classID = jniEnv->GetObjectClass(object);
    jmethodID methodID = jniEnv->GetMethodID(classID, methodName, signature);
    if (!methodID) {
        clearPendingException(jniEnv);
        jniEnv->DeleteLocalRef(classID);
        return false;
    }
    info = {jniEnv, classID, methodID};
    return true;
}

bool JniHelper::clearPendingException(JNIEnv* env) {
    const std::optional<std::string> exception = takePendingException(env);
    if (exception) {
        log("Java exception cleared: %s", exception->c_str());
    }
    return exception.has_value();
}

std::optional<std::string> JniHelper::takePendingException(JNIEnv* env) {
    jthrowable exception = env->ExceptionOccurred();
    if (!exception) {
        return std::nullopt;
    }
    env->ExceptionClear();
    std::string description = describe(env, exception);
    env->DeleteLocalRef(exception);
    return description;
}

std::string JniHelper::toStdString(JNIEnv* env, jstring text) {
    if (!text) {
        return {};
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear(); // out of memory; nothing to describe it with
        return {};
    }
    std::string result(chars);
    env->ReleaseStringUTFChars(text, chars);
    return result;
}

} // namespace engine
