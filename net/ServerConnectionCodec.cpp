/*
 * Runs the server's side of a connection over plain byte vectors. Received bytes go through the
 * assembler, whose sink calls back into decode for each complete packet, and the commands gather
 * in a list that belongs to the running feed call. Sending and receiving share one cipher, so
 * nothing can be encoded until a client packet has brought the key.
 */
#include "net/ServerConnectionCodec.h"

namespace net {

ServerConnectionCodec::ServerConnectionCodec() : work_(kSendBufferSize) {}

void ServerConnectionCodec::Sink::onPacket(const uint8_t* packet, size_t size) { owner_.decode(packet, size); }

std::vector<ServerCommand> ServerConnectionCodec::feed(const uint8_t* data, size_t size) {
    std::vector<ServerCommand> decoded;
    if (broken_ || data == nullptr) return decoded;
    decoded_ = &decoded;
    Sink sink(*this);
    assembler_.append(data, size, sink);
    // The list is a local of this call, so the pointer to it must not outlive the call.
    decoded_ = nullptr;
    return decoded;
}

void ServerConnectionCodec::decode(const uint8_t* packet, size_t size) {
    if (broken_) return;
    const bool first = !cipher_.hasConnectionKey();
    DecodedCommand command;
    DecodeStatus status = decodePacket(cipher_, packet, size, work_.data(), work_.size(), command);
    // The send key still equals the connection key here, because deciphering advances only the
    // receive chain.
    if (first && cipher_.hasConnectionKey()) connectionKey_ = cipher_.sendKey();
    if (status == DecodeStatus::MissingKey) broken_ = true;
    if (status != DecodeStatus::Decoded) {
        ++refusedPackets_;
        return;
    }
    // The payload is copied, since the next packet overwrites the working buffer.
    decoded_->push_back({command.command, {command.payload, command.payload + command.payloadSize}});
}

std::vector<uint8_t> ServerConnectionCodec::encode(uint16_t mainCmd, uint16_t subCmd, const void* payload,
                                                   size_t payloadSize) {
    std::vector<uint8_t> bytes(kSendBufferSize);
    size_t size = encodePacket(cipher_, mainCmd, subCmd, payload, payloadSize, bytes.data(), bytes.size());
    bytes.resize(size);
    return bytes;
}

}  // namespace net
