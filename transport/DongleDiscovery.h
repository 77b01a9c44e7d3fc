#pragma once

#include "DongleDevice.h"

#include <QString>

// The search both ends of the dongle make (FindDongle): a fresh device list, then the first
// device of the block's vendor and product id whose probe succeeds. `requiredLocation`
// (optional) limits it to one USB location. On success the block holds the list and the
// index, and `instanceId` the device's instance id.
bool FindDongleDevice(DongleDevice& device, bool wide, const QString& requiredLocation, QString* instanceId);

// The location part of a stored device id ("USB#VID_5E9B&PID_0017#1&4.2&0" -> "1&4.2&0").
QString LocationOfDeviceId(const QString& storedId);

// Configuration request of one end: interface 0, alternate setting 0, the given maximum size.
USBIO_SET_CONFIGURATION MakeConfiguration(const DongleDevice& device);
